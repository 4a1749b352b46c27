// The settings objects the program keeps as globals; the test programs do not start the
// program, so they own them here (all null unless a test sets one).
#include "AppGlobals.h"

DomainConfig* TheDomainConfig = nullptr;
DomainOption* TheDomainOption = nullptr;
DomainInterface* TheDomainInterface = nullptr;
