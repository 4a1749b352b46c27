// The update check. The request and its reply are not wired yet: the worker ends at once.
#include "UpdateCheck.h"

int UpdateCheck::Run(void*)
{
    return 0;
}
