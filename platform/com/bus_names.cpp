/*
 * Builds the bus names for classes and running objects, and counts how often this process has
 * published each name. The name builders depend on nothing but their argument, so separate
 * processes arrive at the same string. PublishName and WithdrawName share one count per name, kept
 * under a mutex, and both swallow a BusError.
 */
#include "platform/com/bus_names.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/com/remote_object.h"

namespace com {

namespace {

class PublishedNames {
  public:
    void Publish(const std::string& name) {
        BusConnection& bus = BusConnection::Instance();
        // Serving starts before the name is requested, so a peer that finds the name can already
        // call.
        StartServingRemoteCalls();
        {
            std::lock_guard lock(mutex_);
            if (counts_[name]++ > 0) return;
        }
        bus.RequestName(name);
    }

    void Withdraw(const std::string& name) {
        {
            std::lock_guard lock(mutex_);
            auto found = counts_.find(name);
            // A name published twice goes from 2 to 1 here and is kept; the next withdrawal
            // reaches 0 and releases it. An unknown name is ignored.
            if (found == counts_.end() || --found->second > 0) return;
            counts_.erase(found);
        }
        BusConnection::Instance().ReleaseName(name);
    }

  private:
    std::mutex mutex_;
    std::map<std::string, int> counts_;
};

PublishedNames& published() {
    static auto* names = new PublishedNames;
    return *names;
}

}  // namespace

std::string ClassBusName(REFCLSID clsid) {
    char digits[33];
    std::snprintf(digits, sizeof digits, "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X",
                  clsid.Data1, clsid.Data2, clsid.Data3, clsid.Data4[0], clsid.Data4[1],
                  clsid.Data4[2], clsid.Data4[3], clsid.Data4[4], clsid.Data4[5], clsid.Data4[6],
                  clsid.Data4[7]);
    return std::string("org.ztpro.Com.Class.X") + digits;
}

std::string RunningObjectBusName(std::u16string_view displayName) {
    // FNV-1a over the UTF-16 code units.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (char16_t unit : displayName) {
        hash ^= unit;
        hash *= 0x100000001B3ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llX", static_cast<unsigned long long>(hash));
    return kRunningObjectNamePrefix + std::string(digits);
}

void PublishName(const std::string& name) {
    try {
        published().Publish(name);
    } catch (const BusError&) {
        // No session bus: what is registered serves this process only.
    }
}

void WithdrawName(const std::string& name) {
    // Publish opens the connection before it counts, so without one there is nothing to withdraw.
    if (!BusConnection::Opened()) return;
    try {
        published().Withdraw(name);
    } catch (const BusError&) {
    }
}

}  // namespace com
