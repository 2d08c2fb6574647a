/*
 * Gives a mail profile to one session at a time by holding an exclusive flock on a ".session" file
 * beside the profile's store. take trims the name, creates the file's directory, and opens the
 * file. It then tries the lock without blocking, and on contention either raises or tells the
 * caller and blocks until the lock comes free. A ProfileLock owns the open descriptor and the lock
 * goes when it is closed. Moves hand the descriptor over and leave -1 behind, so release and the
 * destructor close it at most once.
 */
#include "platform/outlook/session/profile_lock.h"

#include "platform/outlook/namespace.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace outlook {

namespace {

// Raises PathFileAccess with the system's text for the errno value; every failure of take other
// than contention ends here.
[[noreturn]] void cannotLock(const std::string& profile, int error) {
    runtime::raise(runtime::err::PathFileAccess,
                   "The profile " + profile + " cannot be taken for a session: " + std::strerror(error) + ".");
}

// flock rather than fcntl locks: the store's own engine holds fcntl locks on its files, and those
// would be dropped by any close of the file in this process. False with errno set.
bool lockFile(int descriptor, bool wait) {
    // A signal arriving during the blocking wait interrupts flock with EINTR, so the call is
    // simply retried.
    while (::flock(descriptor, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

ProfileLock ProfileLock::take(std::string_view profile, const WhenProfileInUse& whenInUse) {
    const std::string name = runtime::trim(profile);
    const std::filesystem::path file = Namespace::storeFileOf(name).replace_extension(".session");
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);  // a failure shows when opening
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) cannotLock(name, errno);
    // Wrapped before locking so that any raise below destroys the lock and closes the descriptor.
    ProfileLock lock(name, descriptor);
    if (lockFile(descriptor, false)) return lock;
    // EWOULDBLOCK means another open file holds the lock; any other errno is a failure, not
    // contention.
    if (errno != EWOULDBLOCK) cannotLock(name, errno);
    if (!whenInUse.wait) {
        runtime::raise(runtime::err::PermissionDenied,
                       "The profile " + name + " is in use by another session of the mail client.");
    }
    // The callback runs before the blocking call, so a caller can announce the wait.
    if (whenInUse.waiting) whenInUse.waiting(name);
    if (!lockFile(descriptor, true)) cannotLock(name, errno);
    return lock;
}

ProfileLock::ProfileLock(ProfileLock&& other) noexcept
    : profile_(std::move(other.profile_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    if (this != &other) {
        // The held descriptor is closed first, so assigning over a lock gives its profile up.
        release();
        profile_ = std::move(other.profile_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

ProfileLock::~ProfileLock() { release(); }

void ProfileLock::release() {
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

}  // namespace outlook
