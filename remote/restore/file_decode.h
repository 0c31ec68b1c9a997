#pragma once
// One attempt at decoding a downloaded version into its target with a PIN. It
// touches nothing of the job but through its hooks.

#include "restore/file_plan.h"

#include "datamodule/datas.h"
#include "sealedfile/sealed_file_reader.h"

#include <QString>

namespace talvo {

struct TDecodeHooks {
    THugeFileProgressEvent Sealed;
    UnzipProgress Zip;
};

struct TDecodeOutcome {
    enum TKind { Decoded, WrongPassword, Failed, UnzipFailed };
    TKind Kind = Decoded;
    QString Error;     // the failure's text ("Invalid password" in it for a wrong PIN)
    int UnzipCode = 0; // UnzipFailed: the extraction's code
    bool NoSpace = false; // Failed: the target's disk is full
};

// With `retrying`, any failed extraction counts as a wrong password.
TDecodeOutcome DecodeFile(const TFilePlan &plan, const QString &source, const QString &pin, bool retrying,
                          const TDecodeHooks &hooks);

} // namespace talvo
