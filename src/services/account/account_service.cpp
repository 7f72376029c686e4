#include "services/account/account_service.h"

namespace services {

const char* dependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::CloudDirectoryUnavailable:
      return "CloudDirectoryUnavailable";
    case DependencyStatus::DataDirectoryUnavailable:
      return "DataDirectoryUnavailable";
    case DependencyStatus::StorageUnavailable:
      return "StorageUnavailable";
    case DependencyStatus::StorageFormatTooNew:
      return "StorageFormatTooNew";
    case DependencyStatus::CryptoUnavailable:
      return "CryptoUnavailable";
  }
  return "Unknown";
}

}  // namespace services
