// The program's settings, option and theme-layout globals as the staged install gives them,
// for tests and benchmarks that open the real main window.
#pragma once

namespace testsupport {

// Creates TheDomainConfig (in the current home), TheDomainOption and TheDomainInterface from
// the staged install, and points the theme images at its archive. Call once, after HOME is
// set to where the settings may go.
void InstallStagedSettings();

}  // namespace testsupport
