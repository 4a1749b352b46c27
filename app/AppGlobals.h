// The three settings objects that live for the whole run of the program.
#pragma once

class DomainConfig;
class DomainOption;
class DomainInterface;

extern DomainConfig* TheDomainConfig;
extern DomainOption* TheDomainOption;
extern DomainInterface* TheDomainInterface;
