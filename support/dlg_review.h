#pragma once

#include "support/reviewform.h"

#include <QDialog>
#include <QPointer>

class DodivezoHTMLLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct ServiceReply;

// The rate-and-review window: a fixed 420 x 391 form in which the user
// picks one to five stars, writes a title and a review, may give a name and
// an e-mail address or score anonymously, and sends the review or puts it
// off. Beside the stars it shows the product's average rating and number of
// reviews, asked of the web service while the window opens. One instance,
// created by instance() and released when it closes; the review prompt
// (moReview) runs it application-modally.
class Dlg_Review : public QDialog
{
    Q_OBJECT

public:
    // The window: the one that exists, or a new one, already opened (its
    // buttons sized, the unsent review put back, the summary asked for) but
    // not yet shown.
    static Dlg_Review *instance();
    ~Dlg_Review() override;

    // The rating clicked (0: none yet) and the star previewed under the
    // mouse while none is.
    qint64 Status_FinalRating() const { return m_stars.finalRating; }
    qint64 Status_PreSelected_Rating() const { return m_stars.preSelected; }

    // The controls, by their names.
    QWidget *Canvas1() const { return m_header; }
    QWidget *CV_Star(int k) const; // k from 1 to 5
    QLineEdit *ED_Title() const { return m_title; }
    QPlainTextEdit *ED_Review() const { return m_review; }
    QPushButton *PB_Cancel() const { return m_cancel; }
    QPushButton *PB_Submit() const { return m_submit; }
    QCheckBox *CK_Anonymous() const { return m_anonymous; }
    QLineEdit *ED_Name() const { return m_name; }
    QLineEdit *ED_Email() const { return m_email; }
    DodivezoHTMLLabel *GL_CharCount() const { return m_charCount; }
    QObject *GetRatingData() const { return m_ratingRequest; }
    QLabel *ST_Rating() const { return m_rating; }
    QLabel *ST_RatingCount() const { return m_ratingCount; }

    // A new multipart boundary for one submission.
    QString GetBoundary() const;
    // Submit is enabled exactly while a rating is chosen.
    void EnableSubmitButton();

    // The handlers of the form's events.
    void CV_Star_MouseEnter(int k);
    void CV_Star_MouseDown(int k);
    void ED_Review_TextChanged();
    void CK_Anonymous_ValueChanged();
    void PB_Cancel_Pressed();
    void PB_Submit_Pressed();
    void GetRatingData_ContentReceived(const ServiceReply &reply);

    // The form's size, fixed.
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 391;
    // Time allowed for the service to answer a submission.
    static int SubmitTimeoutMs;
    // Time allowed for the rating summary to arrive.
    static constexpr int kSummaryTimeoutMs = 60000;

public slots:
    // Escape and a close request of the window manager put the review off,
    // as Not yet does.
    void reject() override;

private:
    Dlg_Review();
    void Layout();
    void CreateControls();
    void Event_Opening();
    void requestRatingSummary();
    void storeUnsentReview();

    ReviewForm::StarRow m_stars;
    bool m_sending = false;

    QWidget *m_header = nullptr;
    QWidget *m_star[5] = {};
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_review = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_submit = nullptr;
    QCheckBox *m_anonymous = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    DodivezoHTMLLabel *m_charCount = nullptr;
    QObject *m_ratingRequest = nullptr;
    QLabel *m_rating = nullptr;
    QLabel *m_ratingCount = nullptr;
};
