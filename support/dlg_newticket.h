#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The new-ticket sheet: a name, an e-mail address, a category, a subject
// and the message, sent to the maker's support with a short description
// of the system. Modal to the support window it belongs to. Send closes it
// only once the service has filed the ticket; otherwise an alert says so
// and everything typed stays. One instance at a time, created by
// instance() and released by its caller once it has run.
class Dlg_NewTicket : public QDialog
{
    Q_OBJECT

public:
    // The sheet that exists, or a new one on `parent` (the support window),
    // opened: categories filled, buttons sized, Send disabled.
    static Dlg_NewTicket *instance(QWidget *parent);
    ~Dlg_NewTicket() override;

    // The controls, by their names.
    QLineEdit *ED_Name() const { return m_name; }
    QLineEdit *ED_Email() const { return m_email; }
    QLineEdit *ED_Subject() const { return m_subject; }
    QFrame *Separator1() const { return m_separator; }
    QPlainTextEdit *ED_Message() const { return m_message; }
    QPushButton *PB_Submit() const { return m_submit; }
    QPushButton *PB_Cancel() const { return m_cancel; }
    QObject *TicketSubmit() const { return m_ticketSubmit; }
    QComboBox *Popup_Severity() const { return m_severity; }

    // The handlers of the form's events.
    void PB_Submit_Pressed();
    void PB_Cancel_Pressed();
    void Popup_Severity_Opening();
    void Event_Opening();

    // The system description the ticket sends.
    QString GetSystemName() const;
    // A new multipart boundary for one submission.
    QString GetBoundary() const;
    // Send is enabled exactly while the ticket is complete.
    void EnableSubmitButton();

    // The form's size at opening and its least size.
    static constexpr int kWidth = 532;
    static constexpr int kHeight = 605;
    static constexpr int kMinimumWidth = 500;
    static constexpr int kMinimumHeight = 600;
    // Time allowed for the service to answer a ticket.
    static int SubmitTimeoutMs;

public slots:
    // Escape and the window manager's close button cancel, as Cancel does,
    // except while the ticket is being sent.
    void reject() override;

private:
    explicit Dlg_NewTicket(QWidget *parent);
    void Layout();
    void CreateControls();

    bool m_sending = false;

    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_subject = nullptr;
    QFrame *m_separator = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_cancel = nullptr;
    QObject *m_ticketSubmit = nullptr;
    QComboBox *m_severity = nullptr;
};
