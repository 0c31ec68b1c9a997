#pragma once
// Names for the native error numbers the archiver raises, each after the
// failure it reports. Several share one message text; the number tells them
// apart in the message's "Native error" suffix, so each raiser keeps its own.

namespace talvo::zip {

inline constexpr int kNativeDirItemIndex = 3;        // addressing a directory item out of range
inline constexpr int kNativeDirItemDeleteIndex = 4;  // deleting a directory item out of range
inline constexpr int kNativeCompressionMode = 5;     // a compression mode above 9
inline constexpr int kNativeCommitItemMissing = 7;   // commit: an entry's earlier directory item is gone
inline constexpr int kNativeEntryCheck = 8;          // extract or test: size, CRC or authentication fails
inline constexpr int kNativeBlankFileName = 9;       // opening with no file name
inline constexpr int kNativeNotOpen = 13;            // an operation that needs an open archive
inline constexpr int kNativeExtractIndex = 16;       // extract or test: item index out of range
inline constexpr int kNativeCreateFile = 19;         // extract: the output file cannot be created
inline constexpr int kNativeCreateFolder = 20;       // extract: the output folder cannot be created
inline constexpr int kNativeReadOnly = 32;           // an update on an archive opened for reading only
inline constexpr int kNativeOpenSource = 33;         // add: the source file cannot be opened
inline constexpr int kNativeCompressedSize = 34;     // add: bytes written differ from bytes counted
inline constexpr int kNativeNoLocalHeader = 35;      // rebuilding a directory finds no local header
inline constexpr int kNativeNoZip64End = 40;         // the Zip64 locator points to no Zip64 end record
inline constexpr int kNativeZip64AfterCompress = 41; // add: needs Zip64 once compressed, Zip64 disabled
inline constexpr int kNativeZip64LocalHeader = 43;   // add: needs Zip64 in its local header, Zip64 disabled
inline constexpr int kNativeVolumeOpen = 45;         // a volume cannot be opened
inline constexpr int kNativeShortWrite = 46;         // the writer wrote fewer bytes than asked
inline constexpr int kNativeDamagedOpen = 48;        // opening an archive whose end record is not found
inline constexpr int kNativeDeflate64 = 55;          // extract or test of a Deflate64 entry
inline constexpr int kNativeSizesExceedArchive = 57; // the directory's sizes exceed the archive's

} // namespace talvo::zip
