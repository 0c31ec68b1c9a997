#pragma once
// Texts that are never translated.

namespace talvo {

// Display names of the remote folders "_iphone", "_mac" and "_iphone/contacts".
inline constexpr char IPhoneFolderName[] = "iPhone";
inline constexpr char MacFolderName[] = "Mac";
inline constexpr char ContactsFolderName[] = "Contacts";

// Ends the name of a block-mode task's folder.
inline constexpr char BlockModeMarker[] = "[B]";

} // namespace talvo
