// What the framework knows of the program it runs in: its name and title, and
// the standard error reports. Each program has one object of a class derived
// from this; code deep in a library reaches it through Instance().
#pragma once

#include <string>

#include "platform/win32/types.h"

class ApplicationInfo {
  public:
    // The first object made becomes the process's.
    ApplicationInfo();
    virtual ~ApplicationInfo();
    ApplicationInfo(const ApplicationInfo&) = delete;
    ApplicationInfo& operator=(const ApplicationInfo&) = delete;

    // Null before the program's object exists.
    static ApplicationInfo* Instance();

    // Narrow text that lives as long as the program, such as "ZPRivezurorudIdoredoza".
    virtual const char* GetProgramName() const = 0;
    // The program name without a leading "Zentrovia ".
    virtual std::string GetProgramNameString() const;
    virtual void ReportOutOfMemory();
    virtual void ReportUnknownException();
    // Only the low 16 bits are used.
    virtual void ReportErrorCode(unsigned long code);
    virtual void ReportHResult(HRESULT hr);
    // Null or empty: alerts show the program name.
    virtual const char* GetDisplayTitle() const { return nullptr; }

  protected:
    // Shows the alert unless another guarded report is showing.
    void GuardedAlert(int alertId, const std::string& arg0);

  private:
    bool busy_ = false;
};
