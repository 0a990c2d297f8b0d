// The editor's plain message boxes (the document's questions and notices) and its names: the
// application name "Rivezurorud Idoredoza" that its printing and other windows show, and the
// program title that the main window and the message boxes carry.
#pragma once

#include <QMessageBox>
#include <QString>

// "Zentrovia Rivezurorud Idoredoza"; "Zentrovia 対訳翻訳" in Japanese.
QString EditorProgramTitle();
// The same in both languages.
QString EditorApplicationName();

// A modal box whose caption is the program title: the application's display name is the title
// while it shows and is given back afterwards, also when showing fails.
QMessageBox::StandardButton DoMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                         const QString& text, QMessageBox::StandardButtons buttons);
