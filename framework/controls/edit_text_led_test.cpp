/*
 * Drives the Led edit field the way the toolkit and its menus do, with key, mouse, focus and drop
 * events and Edit command ids, and checks the text, selection, item texts, alerts and
 * notifications that result. Events are delivered synchronously, so an effect can be read on the
 * next line. Several checks build on one another within a test: a step's expected text or caret
 * depends on the steps before it. Interface language, clipboard and stored font preferences live
 * outside the field, so a test sets the ones it relies on before using them.
 */
#include "framework/controls/edit_text_led.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include "framework/desktop_exceptions.h"
#include "framework/ui/desktop_test_support.h"
#include "platform/ui/font_cache_leaks.h"
#include "platform/ui/input_method.h"

namespace {

using controls::EditCommand;
using controls::EditText_Led;
using controls::kEditRedo;

class EditTextLed : public desktop_test::DesktopTest {
  protected:
    // The key code is 0, so a character can reach the field only through the event's text. Each
    // UTF-16 unit is its own key press, which lets the tests check that a run of presses merges
    // into one undo level.
    static void Type(QWidget& field, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&field, &press);
        }
    }
    static void Focus(QWidget& field) {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(&field, &in);
    }
    // Stores a font under a language name as its key. The field finds it again when that same
    // string is passed as its language, so the names can be invented, such as "Large".
    static void StoreFont(const char* key, int32_t height) {
        LOGFONTA font;
        font.lfHeight = height;
        SetFaceName(font, "DejaVu Sans");
        ZTPrefsFile_FontPrefs prefs;
        const auto bytes = LogFontToBytes(font);
        prefs.WriteBinary(key, kLogFontSize, bytes.data());
    }
};

// The same line end is refused or accepted depending on singleLine, while a tab is refused even in
// a multi-line field. In "a\r\nb" the alert names 0xd because the carriage return is the first
// refused character. The letter before it must not be left behind either: a refused paste is
// dropped whole.
TEST_F(EditTextLed, RefusedCharactersShowTheirAlertAndChangeNothing) {
    const struct {
        bool singleLine;
        QString pasted;
        QString alert;  // empty: accepted
    } cases[] = {
        {true, "a\r\nb", "Invalid character: '0xd' cannot be entered here."},
        {false, "a\r\nb", ""},
        {false, "a\tb", "Invalid character: '0x9' cannot be entered here."},
        {true, QString::fromUtf8("日本語"), ""},
    };
    for (const auto& c : cases) {
        EditText_Led field(c.singleLine);
        field.SetText(u"keep");
        // Puts the caret after "keep", so an accepted paste appends to it and replaces nothing.
        field.SetSelection(4, 4);
        QGuiApplication::clipboard()->setText(c.pasted);
        desktop_test::SeenAlert seen;
        // The answer is arranged before the paste because OnCommand shows the alert itself, before
        // it returns.
        if (!c.alert.isEmpty()) desktop_test::AnswerAlert(seen, IDOK);
        field.OnCommand(EditCommand::kPaste);
        if (c.alert.isEmpty()) {
            EXPECT_EQ(QString::fromStdU16String(field.GetText()), "keep" + c.pasted);
        } else {
            // value(0) yields an empty string when no alert was seen, so a missing alert fails the
            // comparison instead of indexing past the end.
            EXPECT_EQ(seen.texts.value(0), c.alert) << c.pasted.toStdString();
            EXPECT_EQ(field.GetText(), u"keep");
        }
    }
}

TEST_F(EditTextLed, ControlCharactersAndCtrlKeys) {
    EditText_Led field(true);
    Type(field, "ab");
    EXPECT_EQ(field.GetText(), u"ab");
    // ReplaceSelection passes the refusal to its caller as an exception, unlike OnCommand, which
    // turns it into an alert.
    EXPECT_THROW(field.ReplaceSelection(u"\x01", controls::UndoableCommand::Typing),
                 InvalidCharacterEnteredException);
    EXPECT_EQ(field.GetText(), u"ab");
    field.fAllowControlCharacters = true;
    field.ReplaceSelection(u"\x01", controls::UndoableCommand::Typing);
    EXPECT_EQ(field.GetText(), u"ab\x01");
    EXPECT_THROW(field.ReplaceSelection(u"\n", controls::UndoableCommand::Typing),
                 InvalidCharacterEnteredException)
        << "a single-line field takes no line ends even with control characters allowed";

    // Control characters are allowed by now, so 0x11 would pass the character check. Only this
    // flag keeps the text of Ctrl+Q out of the field.
    field.fIgnoreControlKeyChars = true;
    QKeyEvent ctrlQ(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, "\x11");
    QCoreApplication::sendEvent(&field, &ctrlQ);
    EXPECT_EQ(field.GetText(), u"ab\x01");
}

// The offsets in "ab\ncd" are a 0, b 1, line end 2, c 3, d 4 and end 5. The steps run on from each
// other: Down from 1 keeps the column and lands on 4. End and Home go to the ends of the whole
// text, not of the line, so Shift+End from 1 selects up to 5. Left then moves back from the caret
// at 5 to 4; it does not collapse to the selection's start.
TEST_F(EditTextLed, KeysMoveTheCaretAndSelect) {
    EditText_Led field(false);
    field.resize(300, 80);
    field.SetText(u"ab\ncd");
    const auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QCoreApplication::sendEvent(&field, &press);
    };
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::size_t start, end;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1, 1}, {Qt::Key_Down, Qt::NoModifier, 4, 4},
        {Qt::Key_Up, Qt::NoModifier, 1, 1},    {Qt::Key_End, Qt::ShiftModifier, 1, 5},
        {Qt::Key_Left, Qt::NoModifier, 4, 4},  {Qt::Key_Home, Qt::NoModifier, 0, 0},
    };
    for (const auto& step : steps) {
        key(step.key, step.modifiers);
        EXPECT_EQ(field.SelectionStart(), step.start) << step.key;
        EXPECT_EQ(field.SelectionEnd(), step.end) << step.key;
    }
    // From caret 0 the text becomes "xab\ncd", Backspace takes the x away again, and Delete
    // removes the a.
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QCoreApplication::sendEvent(&field, &x);
    key(Qt::Key_Backspace);
    key(Qt::Key_Delete);
    EXPECT_EQ(field.GetText(), u"b\ncd");
    field.OnCommand(EditCommand::kUndo);
    EXPECT_EQ(field.GetText(), u"ab\ncd") << "one run of typing and deleting is one level";
}

TEST_F(EditTextLed, DoubleClickSelectsTheWord) {
    EditText_Led field(true);
    field.resize(400, 26);
    field.SetText(u"alpha beta gamma");
    // Measured in the field's own font, so the click falls inside "beta" whatever font is in use.
    const int x = QFontMetrics(field.DefaultFont()).horizontalAdvance("alpha be") + 2;
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(x, 12), QPointF(x, 12), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &click);
    EXPECT_EQ(field.GetText(field.SelectionStart(), field.SelectionEnd()), u"beta");
}

// Clicks near the top left corner after the caret was put at the end. Unscrolled, that point would
// give an offset near 0; scrolled, it must give one past the middle, above 13 of 26 characters for
// the lines and above 100 of 200 for the single line.
TEST_F(EditTextLed, LongTextScrollsToKeepTheCaretInView) {
    const struct {
        bool singleLine;
        std::u16string text;
    } cases[] = {
        {false, u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"},
        {true, std::u16string(200, u'w')},
    };
    for (const auto& c : cases) {
        EditText_Led field(c.singleLine);
        field.resize(120, 40);
        field.SetText(c.text);
        field.SetSelection(c.text.size(), c.text.size());
        field.grab();  // painting brings the caret into view
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&field, &press);
        EXPECT_GT(field.SelectionStart(), c.text.size() / 2)
            << "the top left shows the end of the text";
    }
}

TEST_F(EditTextLed, UndoItemsNameTheCommandInEachLanguage) {
    const struct {
        int language;
        QString undo;
    } cases[] = {
        {kUILanguageEnglish, "&Undo Typing\tCtrl+Z"},
        {kUILanguageJapanese, QString::fromUtf8("入力を元に戻す (&U)\tCtrl+Z")},
        {kUILanguageSpanish, "&Deshacer Escritura\tCtrl+Z"},
    };
    for (const auto& c : cases) {
        UILanguageState::SetLanguage(c.language);
        EditText_Led field(false);
        EXPECT_FALSE(field.IsCommandEnabled(EditCommand::kUndo));
        Type(field, "hello");
        EXPECT_EQ(field.CommandText(EditCommand::kUndo), c.undo);
    }
    // The interface language is shared state that the loop left on Spanish, and the checks below
    // expect English item texts.
    UILanguageState::SetLanguage(kUILanguageEnglish);
    EditText_Led field(false);
    Type(field, "hello");
    // One run of typing is one level.
    field.OnCommand(EditCommand::kUndo);
    EXPECT_EQ(field.GetText(), u"");
    EXPECT_EQ(field.CommandText(kEditRedo), "Re&do Typing\tCtrl+R");
    // With no command name the item falls back to the bare verb.
    EXPECT_EQ(controls::UndoMenuItemText(u"", false, kUILanguageJapanese),
              QString::fromUtf8("元に戻す (&U)\tCtrl+Z"));
}

TEST_F(EditTextLed, UndoNotifiesTheParentAndSetTextClearsTheHistory) {
    EditText_Led field(true);
    field.SetControlId(1001);
    Type(field, "abc");
    std::vector<std::pair<int, int>> notices;
    // Connected only after the typing, so the list holds just what the undo sends: exactly one
    // change notice carrying the control id.
    QObject::connect(&field, &EditText_Led::Notify,
                     [&](int id, int code) { notices.emplace_back(id, code); });
    field.OnCommand(EditCommand::kUndo);
    EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{1001, controls::kNotifyChange}}));

    field.SetText(u"0123456789abc");
    EXPECT_FALSE(field.IsCommandEnabled(EditCommand::kUndo));
    // With the history cleared, Undo must leave the text alone and not bring back "abc".
    field.OnCommand(EditCommand::kUndo);
    EXPECT_EQ(field.GetText(), u"0123456789abc");
    EXPECT_EQ(field.GetText(5, 10), u"56789");
    EXPECT_EQ(field.GetText(10, 5), u"");
}

TEST_F(EditTextLed, EditCommandsFollowSelectionAndWritability) {
    EditText_Led field(true);
    field.SetText(u"cut me");
    EXPECT_TRUE(field.IsCommandEnabled(EditCommand::kSelectAll));
    EXPECT_FALSE(field.IsCommandEnabled(EditCommand::kCut));
    field.OnCommand(EditCommand::kSelectAll);
    // Select All is disabled once the whole text is selected, while Cut needs a selection to be
    // enabled.
    EXPECT_FALSE(field.IsCommandEnabled(EditCommand::kSelectAll));
    EXPECT_TRUE(field.IsCommandEnabled(EditCommand::kCut));
    // The selection stays in place, so only writability changes: Cut goes, Copy remains.
    field.SetReadOnly(true);
    EXPECT_FALSE(field.IsCommandEnabled(EditCommand::kCut));
    EXPECT_TRUE(field.IsCommandEnabled(EditCommand::kCopy));
    field.SetReadOnly(false);
    field.OnCommand(EditCommand::kCut);
    EXPECT_EQ(field.GetText(), u"");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "cut me");
    EXPECT_EQ(field.CommandText(EditCommand::kUndo), "&Undo Cut\tCtrl+Z");
    field.OnCommand(EditCommand::kUndo);
    EXPECT_EQ(field.GetText(), u"cut me");
}

TEST_F(EditTextLed, DroppedTextIsOneUndoableDrop) {
    // Outside a drag in progress the toolkit holds drop events back.
    struct Field : EditText_Led {
        using EditText_Led::dropEvent;
        using EditText_Led::EditText_Led;
    } field(true);
    field.resize(300, 26);
    field.SetText(u"ab");
    QMimeData data;
    data.setText(QString::fromUtf8("日本"));
    // The point lies far to the right of "ab", so the text is inserted at the end.
    QDropEvent drop(QPointF(280, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    field.dropEvent(&drop);
    EXPECT_EQ(field.GetText(), u"ab日本");
    EXPECT_EQ(field.CommandText(EditCommand::kUndo), "&Undo Drop\tCtrl+Z");
    field.OnCommand(EditCommand::kUndo);
    EXPECT_EQ(field.GetText(), u"ab");

    // The drop event holds a pointer to data, so the same event now delivers the new text.
    data.setText("a\nb");
    desktop_test::SeenAlert seen;
    desktop_test::AnswerAlert(seen, IDOK);
    field.dropEvent(&drop);
    EXPECT_EQ(seen.texts.value(0), "Invalid character: '0xa' cannot be entered here.");
    EXPECT_EQ(field.GetText(), u"ab");
}

// Stored heights become points as height * 72 / 96: 16 gives 12, which is cut to 9, and 11 gives
// 8.25, about 8, which stays. The expected height goes back through the field's own resolution; at
// 96 dots per inch, 9 points is -12 and 8 points is -11.
TEST_F(EditTextLed, FontSizeIsCappedAtTheMaximum) {
    StoreFont("Large", -16);  // 12 points at 96 dots per inch
    StoreFont("Small", -11);  // 8 points
    EditText_Led field(true);
    field.fMaxPointSize = 9;
    const int dpi = field.logicalDpiY();
    const struct {
        const char16_t* language;
        int points;
    } cases[] = {{u"Large", 9}, {u"Small", 8}};
    for (const auto& c : cases) {
        const LOGFONTA font = field.GetFontForLanguage(c.language);
        EXPECT_EQ(font.lfHeight, -static_cast<int32_t>(std::lround(c.points * dpi / 72.0)));
        EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(FaceName(font), "DejaVu Sans");
    }
}

// Japanese alone is not enough to open the input method: the read-only Japanese field must leave
// it closed. Language and writability are set before the focus event, since that is when they take
// effect.
TEST_F(EditTextLed, InputMethodFollowsTheLanguageOnFocus) {
    const struct {
        const char16_t* language;
        bool readOnly;
        bool open;
    } cases[] = {
        {u"Japanese", false, true},
        {u"English", false, false},
        {u"Japanese", true, false},
    };
    for (const auto& c : cases) {
        controls::EditText_Led_IME field(true);
        field.SetLanguage(c.language);
        field.SetReadOnly(c.readOnly);
        Focus(field);
        EXPECT_EQ(ui::IsInputMethodOpen(&field), c.open)
            << QString::fromStdU16String(c.language).toStdString();
    }
}

TEST_F(EditTextLed, CaptionIsSmallDisabledAndNeverOpensTheInputMethod) {
    // 12 points, above the 9 the caption is expected to show, so the check proves the size is
    // capped and not merely taken from the preference.
    StoreFont("Japanese", -16);
    controls::EditText_Led_Caption caption;
    caption.SetLanguage(u"Japanese");
    EXPECT_FALSE(caption.isEnabled());
    EXPECT_EQ(caption.DefaultFont().pointSize(), 9);
    Focus(caption);
    EXPECT_FALSE(ui::IsInputMethodOpen(&caption));
}

}  // namespace
