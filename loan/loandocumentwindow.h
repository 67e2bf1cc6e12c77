#pragma once

#include "documents/documentcommands.h"

class Dlg_Loan;

// The loan window as the document commands see it: its title, file, changed
// mark and Window-menu entry, its inputs read into a LoanDocument and an
// opened document put back into its controls. One is made for each command;
// it holds nothing of its own.
//
// Geometry: a document keeps the form's area (below the menu bar and the
// toolbar) in global coordinates, the window's content area as the form was
// designed, so a document's 540 x 529 is the form's size wherever the
// window's menu bar and toolbar are.
class LoanDocumentWindow : public DocumentWindow
{
public:
    explicit LoanDocumentWindow(Dlg_Loan &window) : m_window(window) {}

    QWidget *dialogParent() override;
    QString title() const override;
    void setTitle(const QString &title) override;
    void setWindowMenuText(const QString &text) override;
    void refreshMenus() override;
    QString loanFile() const override;
    void setLoanFile(const QString &path) override;
    bool isChanged() const override;
    void setChanged(bool changed) override;
    void setSavingDocument(bool saving) override;
    LoanDocument documentValues() const override;
    void recordRecentDocument(const QString &path) override;
    void savePreferences() override;
    void applyDocument(const LoanDocumentContent &content) override;
    QRect contentGeometry() const override;
    void setContentGeometry(const QRect &geometry) override;
    void computeSilently() override;
    void showWindow() override;

private:
    Dlg_Loan &m_window;
};
