#pragma once

namespace halvoran::ui {

// The names of the toolkit's notifications and the keys of their user info.
namespace notifications {

// Keyboard: the user info holds the frames (Rect, window coordinates), the duration (double,
// seconds) and the animation curve (int).
inline constexpr const char* keyboardWillShow = "UIKeyboardWillShowNotification";
inline constexpr const char* keyboardDidShow = "UIKeyboardDidShowNotification";
inline constexpr const char* keyboardWillHide = "UIKeyboardWillHideNotification";
inline constexpr const char* keyboardDidHide = "UIKeyboardDidHideNotification";
inline constexpr const char* keyboardWillChangeFrame = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* keyboardDidChangeFrame = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* keyboardFrameBeginKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* keyboardFrameEndKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* keyboardAnimationDurationKey =
    "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* keyboardAnimationCurveKey = "UIKeyboardAnimationCurveUserInfoKey";

// Application state, posted about the application.
inline constexpr const char* applicationDidBecomeActive =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* applicationWillResignActive =
    "UIApplicationWillResignActiveNotification";
inline constexpr const char* applicationDidEnterBackground =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* applicationWillEnterForeground =
    "UIApplicationWillEnterForegroundNotification";

// Text size (the new category, a ContentSizeCategory, under the key) and device orientation.
inline constexpr const char* contentSizeCategoryDidChange =
    "UIContentSizeCategoryDidChangeNotification";
inline constexpr const char* contentSizeCategoryNewValueKey = "UIContentSizeCategoryNewValueKey";
inline constexpr const char* deviceOrientationDidChange =
    "UIDeviceOrientationDidChangeNotification";

// Text input, posted about the field or text view.
inline constexpr const char* textFieldDidBeginEditing =
    "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* textFieldDidChange = "UITextFieldTextDidChangeNotification";
inline constexpr const char* textFieldDidEndEditing = "UITextFieldTextDidEndEditingNotification";
inline constexpr const char* textViewDidBeginEditing = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* textViewDidChange = "UITextViewTextDidChangeNotification";
inline constexpr const char* textViewDidEndEditing = "UITextViewTextDidEndEditingNotification";

// Posted about a controller once its dismissal has finished, so that queued work (waiting
// alerts) can wait for it instead of polling.
inline constexpr const char* viewControllerDidDismiss = "HalvoranViewControllerDidDismiss";

}  // namespace notifications
}  // namespace halvoran::ui
