// A Notifier for benchmarks, fuzz targets and tools that want no messages:
// every message is dropped and every question answered Yes.
#pragma once

#include <string>

#include "notifier.h"

namespace velmora::testing {

class SilentNotifier : public Notifier {
 public:
  void Inform(const std::string&) override {}
  bool Ask(const std::string&) override { return true; }
};

}  // namespace velmora::testing
