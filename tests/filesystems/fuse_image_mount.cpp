// Loaded into exfat-fuse by run-table: the driver always asks the kernel for
// a FUSE mount backed by a block device ("fuseblk", with a block size),
// which an image file is not. The same driver serves a plain FUSE mount of
// the image, which is what a test needs and needs no loop device.
#include <dlfcn.h>
#include <sys/mount.h>

#include <cstring>
#include <string>

extern "C" int mount(const char* source, const char* target, const char* type, unsigned long flags, const void* data) {
    using Mount = int (*)(const char*, const char*, const char*, unsigned long, const void*);
    static const auto systemMount = reinterpret_cast<Mount>(::dlsym(RTLD_NEXT, "mount"));
    if (type == nullptr || std::strcmp(type, "fuseblk") != 0 || data == nullptr)
        return systemMount(source, target, type, flags, data);
    std::string options;
    std::string rest = static_cast<const char*>(data);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string option = rest.substr(0, comma);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        if (option.rfind("blksize=", 0) == 0) continue;
        options += (options.empty() ? "" : ",") + option;
    }
    return systemMount(source, target, "fuse", flags, options.c_str());
}
