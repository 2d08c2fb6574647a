#pragma once
// A mail profile is used by one session of the mail client at a time, as a mail client holds its
// profile, whichever process runs it. The session holds an exclusive lock on a file beside the
// profile's store while it runs; the system lets the lock go with the process, however it ends.
// Sessions on different profiles do not wait for each other.

#include <functional>
#include <string>
#include <string_view>

namespace outlook {

struct WhenProfileInUse {
    // False refuses at once.
    bool wait = true;
    // Told once, before the wait begins.
    std::function<void(const std::string& profile)> waiting;
};

class ProfileLock {
public:
    // The profile's lock, taken. A profile another session holds raises 70 "The profile NAME is in
    // use by another session of the mail client." unless the caller waits for it.
    static ProfileLock take(std::string_view profile, const WhenProfileInUse& whenInUse);

    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

    const std::string& profile() const { return profile_; }
    void release();

private:
    ProfileLock(std::string profile, int descriptor) : profile_(std::move(profile)), descriptor_(descriptor) {}

    std::string profile_;
    int descriptor_ = -1;
};

}  // namespace outlook
