#pragma once
// The program's identity.

// Four numbers, 13 characters; also the current version of the
// new-version check unless the configuration file sets another.
// A build may set another (ORVANDO_APP_VERSION), as the self-update tests
// do for the newer program they install.
#ifdef ORVANDO_APP_VERSION
constexpr const char* kAppVersion = ORVANDO_APP_VERSION;
#else
constexpr const char* kAppVersion = "1.0.2025.0601";
#endif
constexpr const char* kAppName = "Orvando";
constexpr const char* kOrganizationName = "Orvando";
