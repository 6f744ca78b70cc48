#pragma once
// The program's identity.

// Four numbers, 13 characters; also the current version of the
// new-version check unless the configuration file sets another.
constexpr const char* kAppVersion = "1.0.2025.0601";
constexpr const char* kAppName = "Orvando";
constexpr const char* kOrganizationName = "Orvando";
