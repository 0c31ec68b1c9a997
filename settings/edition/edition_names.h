#pragma once
// Names of this edition of the product: captions, the per-user store's key,
// folder names and the service's domain.

namespace talvo {

inline constexpr char ExplorerName[] = "talvo Explorer";
inline constexpr char BackupName[] = "talvo Backup";
inline constexpr char BrandName[] = "talvo";

// The default of the service domain setting (server_name.h, service_domain.h).
inline constexpr char kServiceDomain[] = "talvo.example";
// Defaults of the mail settings the explorer only carries.
inline constexpr char kPlaceholderSmtpHost[] = "smtp.talvo.example";
inline constexpr char kPlaceholderMailAddress[] = "user@talvo.example";

} // namespace talvo
