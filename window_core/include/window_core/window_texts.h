// Every text the main window itself shows, in one place, in UTF-8, with
// numbered places that fillIn fills. The codec's own reports (can't open,
// too large, not a bitmap...) come from outcomeText, the words clean and
// cryptic from carrierStateName.
#pragma once

namespace velmic::texts {

inline constexpr char kWindowCaption[] = "Velmic";

// Status bar panels: initial texts and what the commands write.
inline constexpr char kCarrierDetails[] = "Carrier details";
inline constexpr char kProcessStatus[] = "Process status";
inline constexpr char kMessageDetails[] = "Message details";
// The carrier's size in bytes, the word clean or cryptic, its width and height.
inline constexpr char kCarrierSummary[] = "Carrier: %1  %2 %3 X %4";
// The size in bytes of the message hidden in the carrier, or chosen to hide.
inline constexpr char kMessageSize[] = "Message Size: %1";
inline constexpr char kNoMessage[] = "No Message";
inline constexpr char kRunning[] = "running...";
inline constexpr char kOk[] = "OK";
inline constexpr char kFailed[] = "failed";
inline constexpr char kCancelled[] = "cancelled";

// The Run command's checks.
inline constexpr char kCarrierNotReady[] = "Carrier file is NOT Ready";
inline constexpr char kMessageNotReady[] = "Message file is NOT Ready";
inline constexpr char kCarrierSaveNotReady[] = "CarrierSave file is NOT Ready";
inline constexpr char kMessageSaveNotReady[] = "MessageSave file is NOT Ready";

// Completion boxes: "encryption complete" and "decryption complete", an
// empty line, then an arrow before the output name.
inline constexpr char kEncryptDone[] = "加密完成\n\n-> %1";
inline constexpr char kDecryptDone[] = "解密完成\n\n-> %1";

// Hints in the status panels' tooltips, shown beside the panels' own texts.
// Panel 0: what the carrier can hold, in bytes and in a larger unit.
inline constexpr char kCapacityHint[] = "Can hold %1 (%2).";
inline constexpr char kSmallCapacityHint[] = "Can hold %1.";
// A file shorter than the bytes that never carry the message.
inline constexpr char kNoCapacityHint[] = "Can hold no message: a carrier needs at least %1.";
// Then, for a clean carrier, what hiding will do to its picture, and why.
inline constexpr char kVisibleChangeHint[] = "Hiding will visibly change this picture. %1";
inline constexpr char kMaybeVisibleChangeHint[] = "Hiding may visibly change this picture. %1";
// Panel 2, for a clean carrier: whether the message chosen fits it; the
// earlier forms for a message chosen before the carrier, which Run hides.
inline constexpr char kMessageFitsHint[] = "The message fits: this carrier can hold %1.";
inline constexpr char kMessageTooLargeHint[] = "The message is %1 too large: this carrier can hold %2.";
inline constexpr char kEarlierMessageFitsHint[] = "The message chosen before fits: this carrier can hold %1.";
inline constexpr char kEarlierMessageTooLargeHint[] =
    "The message chosen before is %1 too large: this carrier can hold %2.";
// Panel 2, for a cryptic carrier: the hidden file's type and its extension.
inline constexpr char kHiddenTypeHint[] = "Hidden file: %1 (.%2)";
inline constexpr char kHiddenTypeWithoutExtensionHint[] = "Hidden file: %1";
inline constexpr char kUnknownHiddenTypeHint[] = "Hidden file: of a type that cannot be told";
inline constexpr char kImplausibleLengthHint[] = "Damaged: it claims more hidden bytes than it can hold (%1).";
// Byte counts in the hints, and the larger units.
inline constexpr char kOneByte[] = "1 byte";
inline constexpr char kBytes[] = "%1 bytes";
inline constexpr char kKibibytes[] = "%1 KiB";
inline constexpr char kMebibytes[] = "%1 MiB";
inline constexpr char kGibibytes[] = "%1 GiB";
inline constexpr char kTebibytes[] = "%1 TiB";

// Raised where the floating-point unit would trap a division by zero.
inline constexpr char kDivisionByZero[] = "Floating point division by zero";

// Buttons.
inline constexpr char kCarrierButton[] = "Carrier...";
inline constexpr char kMessageButton[] = "Message...";
inline constexpr char kRunButton[] = "Run";
inline constexpr char kExitButton[] = "&Exit";

// Menu.
inline constexpr char kFileMenu[] = "File";
inline constexpr char kCarrierItem[] = "Carrier...";
inline constexpr char kMessageItem[] = "Message...";
inline constexpr char kExitItem[] = "Exit";
inline constexpr char kRunItem[] = "Run";
inline constexpr char kEncryptOptionsMenu[] = "Encrypt Options";
inline constexpr char kNeedPasswordItem[] = "Nedd a Password";
inline constexpr char kEncryptMessageItem[] = "Encrypt a Message";
inline constexpr char kEncryptFileItem[] = "Encrypt a File";
inline constexpr char kHelpMenu[] = "Help";
inline constexpr char kHelpItem[] = "Velmic Help...";
inline constexpr char kAboutItem[] = "About...";

// File dialogs.
inline constexpr char kOpenPictureTitle[] = "Please select a BMP file";
inline constexpr char kOpenTitle[] = "Please select a file which you want to encrypt";
inline constexpr char kSavePictureTitle[] = "Please save the encrypted BMP file";
inline constexpr char kSaveTitle[] = "Please save the decrypted file";
// The picture formats the loader knows: all together first, then each.
inline constexpr char kPictureFilter[] =
    "All (*.bmp *.ico *.emf *.wmf);;Bitmaps (*.bmp);;Icons (*.ico);;"
    "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)";
inline constexpr char kPictureSuffix[] = "bmp";

// Picture loader.
inline constexpr char kUnknownExtension[] = "Unknown picture file extension (.%1)";
inline constexpr char kInvalidBitmap[] = "Bitmap image is not valid";
inline constexpr char kInvalidIcon[] = "Icon image is not valid";
inline constexpr char kInvalidMetafile[] = "Metafile is not valid";
inline constexpr char kMetafileNotDrawn[] = "Metafiles cannot be drawn";
inline constexpr char kCannotOpenPicture[] = "Cannot open file \"%1\"";

}  // namespace velmic::texts
