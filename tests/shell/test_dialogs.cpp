/*
 * Checks the game's Qt dialogs, message boxes, sounds and clock with real widgets: where they are
 * placed, what they show, which keys close them and what they hand back. Tests that hold a dialog
 * themselves mostly show it through open(), which waits for the window and returns the focused
 * control as the target for key presses. Calls that block in a nested event loop need
 * whenModalOpens() armed first, since the line after such a call runs once the dialog has ended.
 * The tests that write files use a temporary folder of their own, so nothing on disk is shared
 * between them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/scores.h"
#include "render_qt/pictures.h"
#include "shell/dialogs.h"
#include "shell/help_dialog.h"
#include "shell/high_scores_dialog.h"
#include "shell/qtservices.h"
#include "support/fake_services.h"

namespace sk {
namespace {

// Widgets need a QApplication; a test program started with a plain GUI
// application cannot make any.
#define REQUIRE_WIDGETS()                                                                    \
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {              \
        GTEST_SKIP() << "this test program runs without a QApplication, so it has no widgets"; \
    }

// Labels without text are left out because they hold pictures; the instructions dialog has one for
// each object. The texts keep the order in which findChildren() gives the labels, so comparing the
// whole vector checks the order as well.
std::vector<QString> labelTexts(const QWidget& dialog) {
    std::vector<QString> texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts.push_back(label->text());
        }
    }
    return texts;
}

// A window in which no control has taken the focus is returned itself, so a key press has a widget
// to go to in either case.
QWidget* focusOf(QWidget* window) {
    return window->focusWidget() != nullptr ? window->focusWidget() : window;
}

// Shows a dialog without a nested loop and returns the control that has the
// keyboard focus when it opens.
QWidget* open(QDialog& dialog) {
    dialog.show();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a pointer.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    return focusOf(&dialog);
}

// Runs `action` on the modal widget as soon as a nested loop shows one. A
// dialog the action fails to close is ended after a while, as a failure,
// so that a fault cannot hang the test program.
void whenModalOpens(std::function<void(QWidget*)> action) {
    // The timer has no parent and runs until it finds a modal widget, then acts on that one and
    // stops. Arm it once for each dialog expected, before the call that blocks.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // The action is copied into the lambda because this function returns before the timer fires.
    // Whatever the action itself captures by reference must live until the dialog has been
    // handled.
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs: an action may open a further modal dialog, and its
            // nested loop would otherwise fire this timer again with the same action. The deletion
            // is deferred because the slot that is running belongs to the timer.
            timer->stop();
            timer->deleteLater();
            action(modal);
            // The dialog is the context object, so this call is dropped when the dialog is
            // destroyed first. The two seconds begin when the action has returned, not when the
            // dialog opened.
            QTimer::singleShot(2000, modal, [modal] {
                ADD_FAILURE() << "the dialog stayed open";
                if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                    // Ends the nested loop with a result that no test here expects, as the
                    // expected ones are 1 and 2.
                    dialog->done(-1);
                }
            });
        }
    });
    timer->start();
}

// ---------------------------------------------------------------------------
// Placement and layout

TEST(DialogPlacement, CentresOnTheOwnerAndClampsNegativeCoordinates) {
    struct Case {
        const char* name;
        QRect owner;
        QSize dialog;
        QPoint expected;
    };
    // Each coordinate is the owner's edge plus half the difference in size, and a negative result
    // becomes 0. In the first case x is 100 + (240 - 100) / 2 = 170 and y is 50 + (320 - 80) / 2 =
    // 170. The odd one has 141 / 2 = 70 and 241 / 2 = 120. The wider dialog would start at (240 -
    // 300) / 2 = -30, so its x is 0.
    const Case cases[] = {
        {"inside the owner", QRect(100, 50, 240, 320), QSize(100, 80), QPoint(170, 170)},
        {"odd difference truncates", QRect(0, 0, 241, 321), QSize(100, 80), QPoint(70, 120)},
        {"wider than the owner at the left edge", QRect(0, 0, 240, 320), QSize(300, 100), QPoint(0, 110)},
        {"taller than the owner at the top", QRect(10, 0, 240, 100), QSize(100, 200), QPoint(80, 0)},
        {"owner off screen on both axes", QRect(-100, -50, 200, 100), QSize(300, 200), QPoint(0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centredPosition(c.owner, c.dialog), c.expected) << c.name;
    }
}

TEST(DialogPlacement, PlaceMovesTheDialogOverItsOwner) {
    REQUIRE_WIDGETS();
    QWidget owner;
    // The owner's middle lies at x = -400 + 120 = -280, so the dialog's left edge is negative
    // whatever its width and the expected x is simply 0. The height depends on the font, so the
    // expected y is worked out from the dialog itself.
    owner.setGeometry(-400, 30, 240, 320);
    LoseDialog dialog(&owner, QPixmap());
    dialog.place();
    const QRect frame = owner.frameGeometry();
    const int expectedY = frame.top() + (frame.height() - dialog.frameGeometry().height()) / 2;
    EXPECT_EQ(dialog.pos(), QPoint(0, std::max(expectedY, 0)));

    // Shown, frame and all, the dialog's middle is its owner's middle.
    QWidget shownOwner;
    shownOwner.setGeometry(300, 200, 240, 320);
    shownOwner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shownOwner));
    AboutDialog about(&shownOwner);
    // Placed before it is shown, while the check comes after exposure, so a frame added by the
    // window system is part of what is measured.
    about.place();
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QPoint offCentre = about.frameGeometry().center() - shownOwner.frameGeometry().center();
    // Two pixels, both axes added together, leave room for the halves that integer division drops.
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();

    LoseDialog alone(nullptr, QPixmap());
    alone.place();
    // Without an owner the dialog goes to a fixed place of 18 by 18 dialog units, turned into
    // pixels with its own font. Just the corner is compared, so the 1 by 1 size has no meaning.
    const QRect templatePixels = dialogUnitsToPixels(alone.fontMetrics(), QRect(18, 18, 1, 1));
    EXPECT_EQ(alone.pos(), templatePixels.topLeft());
}

TEST(DialogLayout, FourUnitsAcrossAndEightDownAreOneCharacterCell) {
    REQUIRE_WIDGETS();
    const QFontMetrics metrics(QApplication::font());
    // Across, 4 units are one average character width, so 40 units are 10 widths; down, 8 units
    // are one line height, so 16 units are 2 heights.
    const QRect cell = dialogUnitsToPixels(metrics, QRect(4, 8, 40, 16));
    EXPECT_EQ(cell, QRect(metrics.averageCharWidth(), metrics.height(), 10 * metrics.averageCharWidth(),
                          2 * metrics.height()));
    // The name dialog's 104 x 68 units, or more where its texts need it.
    std::u16string typed;
    NameDialog dialog(nullptr, typed);
    const QSize units = dialogUnitsToPixels(dialog.fontMetrics(), QRect(0, 0, 104, 68)).size();
    EXPECT_GE(dialog.width(), units.width());
    EXPECT_GE(dialog.height(), units.height());
}

// Every label shows its whole text, at the desktop's font and at one half
// again as large: the text's own size fits the label, the label lies inside
// the dialog and over no other control.
TEST(DialogLayout, EveryLabelFitsItsTextAtTheDefaultFontAndOneAndAHalfTimesIt) {
    REQUIRE_WIDGETS();
    const QFont original = QApplication::font();
    for (const double factor : {1.0, 1.5}) {
        QFont font = original;
        font.setPointSizeF(original.pointSizeF() * factor);
        // Set before the dialogs are built, so that they are laid out with this font from the
        // start.
        QApplication::setFont(font);
        std::u16string typed;
        std::vector<std::unique_ptr<QDialog>> dialogs;
        dialogs.push_back(std::make_unique<AboutDialog>(nullptr));
        dialogs.push_back(std::make_unique<InstructionsDialog>(nullptr));
        dialogs.push_back(std::make_unique<LoseDialog>(nullptr, QPixmap()));
        dialogs.push_back(std::make_unique<NameDialog>(nullptr, typed));
        for (const auto& dialog : dialogs) {
            SCOPED_TRACE(testing::Message() << dialog->windowTitle().toStdString() << " at " << factor << "x");
            const QRect inside(QPoint(0, 0), dialog->size());
            // Direct children share the dialog's coordinates, which is what makes their geometries
            // comparable with each other and with the rectangle at (0, 0).
            const QList<QWidget*> controls = dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                EXPECT_TRUE(inside.contains(label->geometry())) << label->text().toStdString();
                for (const QWidget* other : controls) {
                    if (other != label) {
                        EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                            << label->text().toStdString() << " covers a control";
                    }
                }
                // Picture labels have passed the checks on place and overlap above; there is no
                // text to measure in them.
                if (label->text().isEmpty()) {
                    continue;
                }
                const QFontMetrics metrics(label->font());
                // Wraps the text at the label's real width in a rectangle far taller than needed,
                // so the height found is the text's own. The width can still come out too large
                // when a single word is wider than the label.
                const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 100000),
                                                          Qt::TextWordWrap | label->alignment(), label->text());
                EXPECT_LE(needed.width(), label->width()) << label->text().toStdString();
                EXPECT_LE(needed.height(), label->height()) << label->text().toStdString();
            }
        }
    }
    // The font belongs to the whole application; left enlarged, it would change the layout in the
    // tests that run after this one.
    QApplication::setFont(original);
}

TEST(DialogTexts, InstructionsShowEveryObjectWithItsPicture) {
    REQUIRE_WIDGETS();
    InstructionsDialog dialog(nullptr);
    const QImage sheet(QString::fromUtf8(OBJECTS_RESOURCE), "PNG");
    ASSERT_FALSE(sheet.isNull());
    std::vector<QImage> pictures;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) {
            // Images of different formats do not compare equal, so the pixmap is brought to one
            // known format before it is set against the expected picture.
            pictures.push_back(label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }
    // Fatal on a mismatch, because the loop below indexes the pictures by object kind. It also
    // relies on the labels being found in the order of the kinds.
    ASSERT_EQ(pictures.size(), static_cast<size_t>(OBJECT_KINDS));
    for (int32_t kind = 0; kind < OBJECT_KINDS; ++kind) {
        SCOPED_TRACE(kind);
        const QImage expected = objectPicture(sheet, kind);
        EXPECT_EQ(pictures[static_cast<size_t>(kind)], expected);
        // Not an empty square: some of the sprite shows, some is see-through.
        int32_t opaque = 0;
        for (int32_t y = 0; y < expected.height(); ++y) {
            for (int32_t x = 0; x < expected.width(); ++x) {
                // Counts fully opaque pixels. More than 20 means that something is drawn, and
                // fewer than the whole square means that the mask left some of the ground clear.
                opaque += qAlpha(expected.pixel(x, y)) == 255 ? 1 : 0;
            }
        }
        EXPECT_GT(opaque, 20);
        EXPECT_LT(opaque, SPRITE_SIZE * SPRITE_SIZE);
    }
}

// ---------------------------------------------------------------------------
// Texts

TEST(DialogTexts, Instructions) {
    REQUIRE_WIDGETS();
    InstructionsDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Instructions"));
    std::vector<QString> expected = {
        QStringLiteral("Kill all the rats before they mate and overrun the maze by placing objects in "
                       "their paths."),
        QStringLiteral("You can use:"),
    };
    for (const char* object : {"Bombs which explode", "Gas which chokes them", "Nuclear waste to sterilize them",
                               "Poison", "Change their gender to male", "Change their gender to female",
                               "Stop signs to block their paths", "Killer rats which eat them"}) {
        expected.push_back(QString::fromLatin1(object));
    }
    // Ten texts in order: the two lines of introduction and one for each of the eight objects.
    EXPECT_EQ(labelTexts(dialog), expected);
}

TEST(DialogTexts, AboutLoseAndName) {
    REQUIRE_WIDGETS();
    AboutDialog about(nullptr);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Skurrow"));
    const std::vector<QString> aboutTexts = labelTexts(about);
    // Fatal, since the lines below read the first and the fifth text by index.
    ASSERT_EQ(aboutTexts.size(), 5u);
    EXPECT_EQ(aboutTexts[0], QStringLiteral("PocketSkurrow 1.0a"));
    EXPECT_EQ(aboutTexts[4].count(QLatin1Char('\n')), 1) << "the notice has two lines";

    LoseDialog lose(nullptr, QPixmap());
    EXPECT_EQ(lose.windowTitle(), QStringLiteral("We win!"));
    EXPECT_EQ(labelTexts(lose), std::vector<QString>{QStringLiteral("You have been overrun!")});

    std::u16string typed;
    NameDialog name(nullptr, typed);
    EXPECT_EQ(name.windowTitle(), QStringLiteral("Good Score!"));
    EXPECT_EQ(labelTexts(name), std::vector<QString>{QStringLiteral("Please enter your name:")});
}

// ---------------------------------------------------------------------------
// Closing rules

TEST(DialogClosing, InfoDialogsEndOnEnterAndEscape) {
    REQUIRE_WIDGETS();
    struct Case {
        Qt::Key key;
        int result;
    };
    // Both Enter keys end with 1 and Escape with 2, which is not Qt's own Rejected, as that is 0.
    // A new dialog is made for each key, so no result is carried over.
    for (const Case c : {Case{Qt::Key_Return, 1}, Case{Qt::Key_Enter, 1}, Case{Qt::Key_Escape, 2}}) {
        AboutDialog about(nullptr);
        QTest::keyClick(open(about), c.key);
        EXPECT_FALSE(about.isVisible()) << c.key;
        EXPECT_EQ(about.result(), c.result) << c.key;

        InstructionsDialog instructions(nullptr);
        QTest::keyClick(open(instructions), c.key);
        EXPECT_FALSE(instructions.isVisible()) << c.key;
        EXPECT_EQ(instructions.result(), c.result) << c.key;
    }
}

TEST(DialogClosing, LoseNoticeEndsOnEnterEscapeAndOk) {
    REQUIRE_WIDGETS();
    // Unlike the information dialogs, this one gives 1 for Escape too. Space works by pressing the
    // button that has the focus, which is why the focus is checked before the key is sent.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
        LoseDialog dialog(nullptr, QPixmap());
        QWidget* focus = open(dialog);
        EXPECT_EQ(qobject_cast<QPushButton*>(focus), dialog.findChild<QPushButton*>()) << "OK has the focus";
        QTest::keyClick(focus, key);
        EXPECT_FALSE(dialog.isVisible()) << key;
        EXPECT_EQ(dialog.result(), 1) << key;
    }
}

// The dialog hands the name on as typed, however long: the game's answer
// cuts it (tests/game/test_input.cpp).
TEST(DialogClosing, NameDialogIgnoresEscapeAndHandsOnTheWholeName) {
    REQUIRE_WIDGETS();
    struct Case {
        const char* name;
        QString typed;
        bool byButton;
    };
    const Case cases[] = {
        {"long name, Enter", QStringLiteral("Abcdefghijklmnopqrstuvwxy"), false},
        {"short name, OK button", QStringLiteral("Ann"), true},
        {"empty name, Enter", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a value that must disappear: the case with the empty name passes only if the
        // dialog writes the empty text back instead of leaving the string alone.
        std::u16string typed = u"left from before";
        NameDialog dialog(nullptr, typed);
        QWidget* focus = open(dialog);
        ASSERT_EQ(focus, dialog.nameEdit());

        QTest::keyClicks(focus, c.typed);
        EXPECT_EQ(dialog.nameEdit()->text(), c.typed) << "the field takes every key typed";
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        // close() returns false when the dialog refuses the close event, so neither Escape nor the
        // window's close button gets round the question. The text typed before must survive both
        // attempts, as the last check of the loop shows.
        EXPECT_FALSE(dialog.close());
        EXPECT_TRUE(dialog.isVisible());

        if (c.byButton) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(), Qt::LeftButton);
        } else {
            QTest::keyClick(focus, Qt::Key_Return);
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_EQ(typed, c.typed.toStdU16String());
    }
}

// ---------------------------------------------------------------------------
// The lost-game picture

TEST(LosePicture, StretchedToDoubleSizeAtItsPlaceOnEveryPaint) {
    REQUIRE_WIDGETS();
    // Left half red, right half green, and a blue border past 32 pixels that
    // must never be shown.
    QImage source(40, 40, QImage::Format_RGB32);
    // The blue is a guard: the picture is the top left 32 by 32 pixels of the source, so any blue
    // on screen would mean that too much of it was taken.
    source.fill(Qt::blue);
    {
        QPainter painter(&source);
        painter.fillRect(0, 0, 16, 32, Qt::red);
        painter.fillRect(16, 0, 16, 32, Qt::green);
    }
    LoseDialog dialog(nullptr, QPixmap::fromImage(source));
    open(dialog);
    const QPoint at = losePicturePosition(dialog.width(), dialog.height());
    EXPECT_EQ(at.x(), dialog.width() / 2 - 32);
    // The picture is centred across, and its middle lies at three tenths of the height, cut to a
    // whole pixel. A dialog of 200 by 200 would have it at x = 100 - 32 = 68 and y = 60 - 32 = 28.
    EXPECT_EQ(at.y(), static_cast<int>(dialog.height() * 0.3f) - 32);

    // Grabbed twice because the second paint must find the same place and size as the first.
    for (int paint = 0; paint < 2; ++paint) {
        const QImage shot = dialog.grab().toImage();
        EXPECT_EQ(shot.pixelColor(at), QColor(Qt::red));
        // Doubled, the red half covers columns 0 to 31 and the green half columns 32 to 63, with
        // rows up to 63. The points lie on both sides of these edges, and offset 64 is the first
        // one outside.
        EXPECT_EQ(shot.pixelColor(at + QPoint(31, 63)), QColor(Qt::red));
        EXPECT_EQ(shot.pixelColor(at + QPoint(32, 0)), QColor(Qt::green));
        EXPECT_EQ(shot.pixelColor(at + QPoint(63, 63)), QColor(Qt::green));
        const QColor background = shot.pixelColor(at + QPoint(64, 10));
        EXPECT_NE(background, QColor(Qt::green));
        EXPECT_NE(background, QColor(Qt::blue));
        EXPECT_NE(shot.pixelColor(at + QPoint(10, 64)), QColor(Qt::red));
    }

    LoseDialog empty(nullptr, QPixmap());
    open(empty);
    const QImage shot = empty.grab().toImage();
    // With no picture, a point inside its place must look like one beside it. Comparing the two
    // avoids naming a background colour, which depends on the style.
    EXPECT_EQ(shot.pixelColor(at + QPoint(5, 5)), shot.pixelColor(at + QPoint(64, 10)));
}

// ---------------------------------------------------------------------------
// The Qt services

TEST(QtServicesTest, MessageBoxAnswersAndIcons) {
    REQUIRE_WIDGETS();
    QtServices services(1);
    struct Case {
        const char* name;
        MessageButtons buttons;
        MessageIcon icon;
        Qt::Key key;
        QMessageBox::Icon shownIcon;
        MessageAnswer answer;
    };
    // A box with just an OK button answers Ok to Escape as well, while Escape on a Yes and No box
    // counts as No.
    const Case cases[] = {
        {"Enter takes Yes", MessageButtons::YesNo, MessageIcon::Question, Qt::Key_Return, QMessageBox::Question,
         MessageAnswer::Yes},
        {"Escape is No", MessageButtons::YesNo, MessageIcon::Question, Qt::Key_Escape, QMessageBox::Question,
         MessageAnswer::No},
        {"an error box", MessageButtons::Ok, MessageIcon::None, Qt::Key_Return, QMessageBox::NoIcon,
         MessageAnswer::Ok},
        {"a warning", MessageButtons::Ok, MessageIcon::Exclamation, Qt::Key_Escape, QMessageBox::Warning,
         MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Capturing by reference works here because messageBox() blocks until the box is closed,
        // so the locals outlive the action. Title, text and icon are copied before the key is
        // sent, as the key ends the box.
        whenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(services.messageBox("Question?", "Caption", c.buttons, c.icon), c.answer);
        EXPECT_EQ(title, QStringLiteral("Caption"));
        EXPECT_EQ(text, QStringLiteral("Question?"));
        EXPECT_EQ(icon, c.shownIcon);
    }
}

TEST(RunDialogs, NameDialogGivesWhatItTakesAndTheLoseNoticeClosesOnEscape) {
    REQUIRE_WIDGETS();
    whenModalOpens([](QWidget* modal) {
        QWidget* edit = modal->findChild<QLineEdit*>();
        // Escape goes first: if it closed the dialog, the name typed after it would not come back
        // from runNameDialog().
        QTest::keyClick(edit, Qt::Key_Escape);
        QTest::keyClicks(edit, QStringLiteral("Zoe"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(runNameDialog(nullptr), u"Zoe");

    whenModalOpens([](QWidget* modal) { QTest::keyClick(focusOf(modal), Qt::Key_Escape); });
    runLoseDialog(nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---------------------------------------------------------------------------
// High Scores and How to Play

QStringList tableColumn(const QTableWidget* table, int32_t column) {
    QStringList cells;
    for (int32_t row = 0; row < table->rowCount(); ++row) {
        // A cell without an item becomes an empty string instead of being skipped, so the index in
        // the list stays the row number.
        cells << (table->item(row, column) != nullptr ? table->item(row, column)->text() : QString());
    }
    return cells;
}

// Answers the reset question with `button` as soon as it is asked.
void answerResetWith(QMessageBox::StandardButton button) {
    // The button is captured by value because this function returns before the question is asked.
    whenModalOpens([button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "the reset is asked first";
        box->button(button)->click();
    });
}

TEST(HighScoresDialogTest, ShowsTheNamesAndResetsOnlyAfterAYes) {
    REQUIRE_WIDGETS();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    test::FakeServices services;
    auto game = std::make_unique<Game>();
    initGame(*game, services, folder.path().toStdString() + "/");
    HighScoreTable crafted{};
    const char16_t* names[HIGH_SCORE_ENTRIES] = {u"Ada", u"Brunhilde", u"Ch\u00E9", u"",    u"Dora",
                                                 u"Eve", u"Finn",      u"Gus",      u"Hal", u"Ida"};
    for (int32_t e = 0; e < HIGH_SCORE_ENTRIES; ++e) {
        // The fourth name is empty on purpose: it must show as an empty cell and not shift the
        // rows after it.
        setEntryName(crafted.entries[e], names[e], static_cast<int32_t>(std::char_traits<char16_t>::length(names[e])));
        crafted.entries[e].score = 1000 - 100 * e;
        // Levels are stored from 0 and shown from 1, so the 25 stored for the first entry appears
        // as 26 in the dialog.
        crafted.entries[e].level = static_cast<int16_t>(e == 0 ? 25 : 0);
    }
    const HighScoreBytes craftedBytes = encodeHighScores(crafted);
    {
        QFile file(folder.filePath(QString::fromUtf8(HIGH_SCORE_FILE)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(craftedBytes.data()), HIGH_SCORE_FILE_BYTES);
    }
    // The file has to be in place before this call, since the names checked below are the ones
    // written to it.
    prepareHighScores(*game);
    // Opens the file anew at each call, so it sees what is on disk at that moment and not what the
    // game holds in memory.
    const auto fileBytes = [&folder] {
        QFile file(folder.filePath(QString::fromUtf8(HIGH_SCORE_FILE)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };

    bool ran = false;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = dynamic_cast<HighScoresDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Set after the fatal check of the type, which would leave only this lambda. The check of
        // the flag at the end shows that the action got past that point.
        ran = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("High Scores"));
        const QStringList shown = tableColumn(dialog->table(), 0);
        EXPECT_EQ(shown, (QStringList{"Ada", "Brunhilde", QString::fromUtf8("Ch\xC3\xA9"), "", "Dora", "Eve", "Finn",
                                      "Gus", "Hal", "Ida"}));
        EXPECT_EQ(dialog->table()->item(0, 1)->text(), QStringLiteral("Ice"));
        EXPECT_EQ(dialog->table()->item(0, 2)->text(), QStringLiteral("26"));
        EXPECT_EQ(dialog->table()->item(0, 3)->text(), QStringLiteral("1000"));

        // Armed directly before the click, with no event loop running in between. The first modal
        // widget the timer can find is therefore the question and not the High Scores dialog below
        // it, which is modal too.
        answerResetWith(QMessageBox::No);
        dialog->resetButton()->click();
        EXPECT_EQ(tableColumn(dialog->table(), 0), shown) << "a no changes nothing";
        // Compared byte for byte with the file as written, so a refused reset may not even save
        // the same table in another form.
        EXPECT_EQ(fileBytes(), QByteArray(reinterpret_cast<const char*>(craftedBytes.data()), HIGH_SCORE_FILE_BYTES));

        answerResetWith(QMessageBox::Yes);
        dialog->resetButton()->click();
        EXPECT_EQ(tableColumn(dialog->table(), 0), QStringList(HIGH_SCORE_ENTRIES, QStringLiteral("nobody")));
        EXPECT_EQ(tableColumn(dialog->table(), 3),
                  (QStringList{"100", "90", "80", "70", "60", "50", "40", "30", "20", "10"}));
        // Ends the nested loop, without which runHighScoresDialog() would not return.
        dialog->reject();
    });
    runHighScoresDialog(nullptr, *game);
    EXPECT_TRUE(ran);
    HighScoreTable defaults{};
    fillDefaultHighScores(defaults);
    const HighScoreBytes expected = encodeHighScores(defaults);
    // Read after the dialog has closed: the reset must have reached the file and not just the
    // table on screen.
    EXPECT_EQ(fileBytes(), QByteArray(reinterpret_cast<const char*>(expected.data()), HIGH_SCORE_FILE_BYTES));
}

TEST(HowToPlayDialogTest, EverySectionKeyAndPictureFromTheGamesSheets) {
    REQUIRE_WIDGETS();
    DrawingResources resources;
    sheetOf(resources, Sheet::RATS) = loadPicture(":/sheets/RATS");
    sheetOf(resources, Sheet::OBJECTS) = loadPicture(":/sheets/OBJECTS");
    // Checked first, because a sheet that is missing gives clear pictures and the failures further
    // down would not point to the cause.
    ASSERT_GT(sheetOf(resources, Sheet::RATS).width, 0);
    ASSERT_GT(sheetOf(resources, Sheet::OBJECTS).width, 0);
    HowToPlayDialog dialog(nullptr, resources);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("How to Play"));
    const QString text = dialog.page()->toPlainText();
    for (const HelpSection& section : howToPlaySections()) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(section.title))) << section.title;
    }
    // The keys come from the command table: a command's keys and the play
    // keys are all there.
    for (const char* key :
         {"Ctrl+H", "F1", "Ctrl+1, F2, Ctrl+N", "P, Pause", "1, 2, 3, 4, 5, 6, 7, 8", "Left, Right, Up, Down"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Start")));
    // Each picture is a sprite cut through its mask: some of it shows, and
    // the ground around it is clear.
    const std::vector<HelpPicture> pictures = helpPictures();
    ASSERT_EQ(pictures.size(), static_cast<size_t>(2 + 3 + OBJECT_KINDS));
    for (const HelpPicture& picture : pictures) {
        SCOPED_TRACE(picture.caption);
        const QImage shown = helpPicture(resources, picture, HELP_PICTURE_SCALE);
        ASSERT_EQ(shown.size(), QSize(SPRITE_SIZE * HELP_PICTURE_SCALE, SPRITE_SIZE * HELP_PICTURE_SCALE));
        int32_t opaque = 0;
        for (int32_t y = 0; y < shown.height(); ++y) {
            for (int32_t x = 0; x < shown.width(); ++x) {
                opaque += qAlpha(shown.pixel(x, y)) == 255 ? 1 : 0;
            }
        }
        // At least a tenth of the enlarged square must be opaque, while its top left corner has to
        // be clear.
        EXPECT_GT(opaque, shown.width() * shown.height() / 10);
        EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
        // The page names its pictures by their position in the list, as in sprite:0 for the first.
        // The position is found by subtracting addresses, so the loop has to run over references
        // into the vector and not over copies.
        const QVariant resource = dialog.page()->document()->resource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("sprite:%1").arg(&picture - pictures.data())));
        EXPECT_EQ(resource.value<QImage>(), shown);
    }
    // A sheet that is missing gives clear pictures rather than garbage.
    EXPECT_EQ(qAlpha(helpPicture(DrawingResources{}, pictures[0], 1).pixel(10, 10)), 0);
}

// A short silent WAV file: 16-bit mono PCM.
void writeWav(const QString& path) {
    // 800 samples of 2 bytes make 1600 bytes of data, a tenth of a second at 8000 samples a
    // second.
    const uint32_t samples = 800;
    const uint32_t dataBytes = samples * 2;
    QByteArray bytes;
    auto put32 = [&](uint32_t v) {
        // WAV numbers are stored with the lowest byte first: 0x12345678 is written as 78 56 34 12.
        for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&](uint16_t v) {
        bytes.append(static_cast<char>(v & 0xFF));
        bytes.append(static_cast<char>(v >> 8));
    };
    bytes.append("RIFF");
    // The length of what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the head of the data chunk make 36, plus the samples, 1636 here.
    put32(36 + dataBytes);
    bytes.append("WAVEfmt ");
    // The format chunk has 16 bytes: PCM, one channel, 8000 samples a second, 16000 bytes a second
    // (8000 times 2), 2 bytes for each sample frame and 16 bits for each sample. These values
    // depend on each other and must be changed together.
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    bytes.append("data");
    put32(dataBytes);
    bytes.append(QByteArray(static_cast<int>(dataBytes), '\0'));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(QtServicesTest, SoundsAreLoadedOncePerFileAndMissingOnesAreSilent) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeWav(folder.filePath(QStringLiteral("BOMB.WAV")));
    writeWav(folder.filePath(QStringLiteral("GAS.WAV")));
    QtServices services(1);
    auto game = std::make_unique<Game>();
    initGame(*game, services, folder.path().toStdString() + "/");
    services.setGame(game.get());

    services.playSound("MISSING.WAV");
    // A missing file is not counted as loaded and leaves no current sound.
    EXPECT_EQ(services.loadedSoundCount(), 0);
    EXPECT_EQ(services.currentSound(), nullptr);

    services.playSound("BOMB.WAV");
    const QSoundEffect* bomb = services.currentSound();
    ASSERT_NE(bomb, nullptr);
    services.playSound("BOMB.WAV");
    // The same pointer and an unchanged count show that the second call used the effect already
    // loaded.
    EXPECT_EQ(services.currentSound(), bomb);
    EXPECT_EQ(services.loadedSoundCount(), 1);

    services.playSound("GAS.WAV");
    EXPECT_NE(services.currentSound(), bomb);
    EXPECT_EQ(services.loadedSoundCount(), 2);

    // A file that appears later is not looked for again.
    writeWav(folder.filePath(QStringLiteral("MISSING.WAV")));
    services.playSound("MISSING.WAV");
    // GAS.WAV was the current sound until this call, so asking for a name without a sound also
    // clears the current one.
    EXPECT_EQ(services.currentSound(), nullptr);
    EXPECT_EQ(services.loadedSoundCount(), 2);
}

TEST(QtServicesTest, ClockRunsAndDrawsComeFromTheSeed) {
    QtServices services(7);
    const uint32_t start = services.tickCount();
    QThread::msleep(20);
    // Subtracting unsigned counts stays right when the counter wraps: from 0xFFFFFFF0 to
    // 0x00000008 is 24.
    EXPECT_GE(static_cast<int32_t>(services.tickCount() - start), 20);

    // A second source with the same seed runs alongside. The draws must agree from the first one
    // on, so the services may not use up a draw before the test asks for one.
    SeededRandom same(7);
    for (int i = 0; i < 5; ++i) {
        const int32_t draw = services.random();
        EXPECT_GE(draw, 0);
        EXPECT_EQ(draw, same.next());
    }
}

}  // namespace
}  // namespace sk
