/*
 * Turns a nonzero IOResult into an exception with its message and code.
 */
#include "InOutCheck.h"

#include "EInOutError.h"
#include "InOutRes.h"
#include "IoErrorMessages.h"

void InOutCheck()
{
    const IoError error = IOResult();
    if (error.Code != 0) throw EInOutError(IoErrorMessage(error), error.Code);
}
