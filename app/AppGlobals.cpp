// The settings objects that live for the whole run; set by start-up, null before it.
#include "AppGlobals.h"

DomainConfig* TheDomainConfig = nullptr;
DomainOption* TheDomainOption = nullptr;
DomainInterface* TheDomainInterface = nullptr;
