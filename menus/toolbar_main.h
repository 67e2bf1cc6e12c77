#pragma once

#include <QToolBar>

class QAction;

// The loan window's toolbar: Compute, a separator, Clear, Export, a
// separator, Print, a flexible space, Help and Preferences. Help and
// Preferences sit at the right end; the other items at the left.
//
// The toolbar only builds its items. Pressing one raises pressed() with the
// item; the window compares the item's name (its objectName:
// "ComputeButton", "ClearButton", ...) and runs the matching command. The
// separators and the space are named too and match no command.
//
// The buttons never take the keyboard focus, so the field the user last
// typed in keeps it while a toolbar command runs.
class Toolbar_Main : public QToolBar
{
    Q_OBJECT

public:
    explicit Toolbar_Main(QWidget *parent = nullptr);

    QAction *ComputeButton() const { return m_items[0]; }
    QAction *Separator1() const { return m_items[1]; }
    QAction *ClearButton() const { return m_items[2]; }
    QAction *ExportButton() const { return m_items[3]; }
    QAction *Separator2() const { return m_items[4]; }
    QAction *PrintButton() const { return m_items[5]; }
    QAction *FlexibleSpace() const { return m_items[6]; }
    QAction *HelpButton() const { return m_items[7]; }
    QAction *PreferencesButton() const { return m_items[8]; }

    // The nine items from left to right.
    QList<QAction *> items() const;

signals:
    void pressed(QAction *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QAction *addButton(const char *name, const QString &caption, const char *picture);
    QAction *addSeparatorItem(const char *name);
    QAction *addFlexibleSpace(const char *name);

    QAction *m_items[9] = {};
};
