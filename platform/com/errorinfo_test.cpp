#include "platform/com/errorinfo.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com/comptr.h"

namespace {

ComPtr<IErrorInfo> make_error(const char16_t* description) {
    ComPtr<ICreateErrorInfo> create;
    EXPECT_EQ(CreateErrorInfo(create.put()), S_OK);
    create->SetDescription(const_cast<LPOLESTR>(description));
    create->SetGUID(IID_ISupportErrorInfo);
    create->SetHelpContext(17);
    return create.As<IErrorInfo>();
}

BStr description_of(IErrorInfo* info) {
    BStr text;
    info->GetDescription(text.put());
    return text;
}

TEST(ErrorInfo, KeepsWhatWasSet) {
    ComPtr<IErrorInfo> info = make_error(u"disk full");
    ASSERT_TRUE(info);
    EXPECT_EQ(description_of(info.get()), u"disk full");
    GUID guid;
    info->GetGUID(&guid);
    EXPECT_EQ(guid, IID_ISupportErrorInfo);
    DWORD context = 0;
    info->GetHelpContext(&context);
    EXPECT_EQ(context, 17u);
    BStr source;
    ASSERT_EQ(info->GetSource(source.put()), S_OK);
    EXPECT_EQ(source.get(), nullptr);
}

TEST(ErrorInfo, BelongsToTheThreadAndIsTakenOnce) {
    ASSERT_EQ(SetErrorInfo(0, make_error(u"main").get()), S_OK);
    std::thread([] {
        ComPtr<IErrorInfo> none;
        EXPECT_EQ(GetErrorInfo(0, none.put()), S_FALSE);
        EXPECT_FALSE(none);
        SetErrorInfo(0, make_error(u"worker").get());
    }).join();

    ComPtr<IErrorInfo> taken;
    ASSERT_EQ(GetErrorInfo(0, taken.put()), S_OK);
    EXPECT_EQ(description_of(taken.get()), u"main");
    EXPECT_EQ(GetErrorInfo(0, taken.put()), S_FALSE);
    EXPECT_FALSE(taken);

    SetErrorInfo(0, make_error(u"replaced").get());
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(GetErrorInfo(0, taken.put()), S_FALSE);
}

}  // namespace
