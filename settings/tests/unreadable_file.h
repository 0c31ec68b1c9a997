#pragma once
// A file this thread cannot open, for the scope of the object, even when the
// tests run as root: its permission bits are cleared and the capabilities
// that let root pass over them are left out of this thread's effective set.
// Both are given back at the end.

#include <QFileDevice>
#include <QString>

#include <linux/capability.h>

namespace talvo::test {

class UnreadableFile {
public:
    explicit UnreadableFile(QString path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

private:
    QString path_;
    QFileDevice::Permissions permissions_;
    __user_cap_data_struct capabilities_[_LINUX_CAPABILITY_U32S_3] = {};
};

} // namespace talvo::test
