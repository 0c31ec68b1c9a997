// The targets over the remote layer run with the catalogue's French texts
// published, as the program does from its start.

#include "catalogue/global_messages.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    talvo::UpdateStrings(talvo::Language::Francais);
    return 0;
}
