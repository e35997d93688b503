// Every text the About and Help windows show, in one place, in UTF-8.
#pragma once

namespace velmic::texts {

// The maker's details. Reserved example domains: the program has no real
// web site or mailbox.
inline constexpr char kHomePageAddress[] = "https://velmic.example.org";
inline constexpr char kRightsNotice[] = "(C) 2003 Velmic developers";
inline constexpr char kContactAddress[] = "velmic@example.org";

// The button both windows close with.
inline constexpr char kOkButton[] = "Ok";

// About window: the version line takes the program's version, the mail
// line the contact address.
inline constexpr char kAboutCaption[] = "About";
inline constexpr char kProgramName[] = "Velmic";
inline constexpr char kVersionLine[] = "Version %1";
inline constexpr char kEmailLine[] = "Email: %1";

// Help window: the steps for hiding ("加密步骤") and for recovering ("解密步骤").
inline constexpr char kHelpCaption[] = "FormHelp";
inline constexpr char kHidingTitle[] = "加密步骤：";
inline constexpr char kHidingStep1[] = "1.点击Carrier...按钮，打开一个BMP文件";
inline constexpr char kHidingStep2[] = "2.点击Message...按钮，打开欲加密的任何文件";
inline constexpr char kHidingStep3[] = "3.点击Run按钮，输入加密后的文件名并进行加密。";
inline constexpr char kRecoveryTitle[] = "解密步骤：";
inline constexpr char kRecoveryStep1[] = "1.点击Carrier...按钮，打开一个含有加密信息的BMP文件";
inline constexpr char kRecoveryStep2[] = "2.点击Run按钮，输入解密后的文件名并进行解密。";

}  // namespace velmic::texts
