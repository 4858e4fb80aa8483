// Tests of refused writes must hold for root too, which may write anywhere:
// while an UnprivilegedScope lives, a process running as root acts as the
// user "nobody" (real, effective and file-system ids, no supplementary
// groups), so file permissions count as they do for everyone else. For any
// other user it changes nothing.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace velmora::testing {

class UnprivilegedScope {
 public:
  UnprivilegedScope() {
    if (geteuid() != 0)
      return;
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    const int count = getgroups(0, nullptr);
    groups_.resize(count > 0 ? static_cast<size_t>(count) : 0);
    if (count > 0 && getgroups(count, groups_.data()) < 0)
      groups_.clear();
    // The saved ids stay root's, so the destructor can take them back.
    ok_ = setgroups(0, nullptr) == 0 && setresgid(gid, gid, 0) == 0 && setresuid(uid, uid, 0) == 0;
    dropped_ = true;
  }
  ~UnprivilegedScope() {
    if (!dropped_)
      return;
    if (setresuid(0, 0, 0) == 0 && setresgid(0, 0, 0) == 0)
      setgroups(groups_.size(), groups_.data());
  }
  UnprivilegedScope(const UnprivilegedScope&) = delete;
  UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

  // False when root could not become "nobody"; the test cannot then prove
  // anything about permissions.
  bool Ok() const { return ok_; }

 private:
  std::vector<gid_t> groups_;
  bool dropped_ = false;
  bool ok_ = true;
};

}  // namespace velmora::testing
