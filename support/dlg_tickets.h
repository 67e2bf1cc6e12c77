#pragma once

#include <QPointer>
#include <QWidget>

class AnchoredArea;
class HtmlView;
class KnowledgeBaseList;
class KnowledgeBaseModel;
class QProgressBar;
class QPushButton;
class QSplitter;
struct ServiceReply;

// The support window, titled "Help": the maker's knowledge base listed at
// the top, the chosen article shown below a splitter, a busy bar along the
// top edge while a request is under way and "Contact Support" in the
// bottom right corner, which opens the new-ticket sheet. One instance for
// all loan windows, created by instance() and released when it closes; its
// bounds and splitter position are kept in the preferences between runs.
class Dlg_Tickets : public QWidget
{
    Q_OBJECT

public:
    // The window that exists, or a new one: restored to its stored place
    // and asking for the article list, not yet shown.
    static Dlg_Tickets *instance();
    // The window that exists, or none.
    static Dlg_Tickets *existing();
    ~Dlg_Tickets() override;

    // The controls, by their names.
    QObject *KnowledgeBase_List() const { return m_listRequest; }
    QObject *KnowledgeBase_Entry() const { return m_entryRequest; }
    AnchoredArea *PagePanel1() const { return m_panel; }
    QProgressBar *Progress_Bar() const { return m_progress; }
    QSplitter *Window_Splitter() const { return m_splitter; }
    QPushButton *PB_Contact() const { return m_contact; }
    HtmlView *HTMLViewer_Ticket() const { return m_view; }
    KnowledgeBaseList *LB_KnowledgeBase() const { return m_list; }
    KnowledgeBaseModel *articles() const { return m_articles; }

    // The splitter's top within the window, and setting it (kept within the
    // room the splitter must leave above and below itself).
    int splitterTop() const { return m_splitterTop; }
    void setSplitterTop(int top);

    // The handlers of the window's events and of its requests.
    void KnowledgeBase_List_ContentReceived(const ServiceReply &reply);
    void KnowledgeBase_List_Failed();
    void KnowledgeBase_Entry_ContentReceived(const ServiceReply &reply);
    void KnowledgeBase_Entry_Failed();
    void Window_Splitter_SplitterMoved(int top);
    void PB_Contact_Pressed();
    void LB_KnowledgeBase_SelectionChanged();
    void Event_Opening();
    void Event_Activated();
    void Event_Resized();
    void Event_Closing();

    // Layout and stored state.
    void Interface_Resized();
    void Interface_SplitterHasMoved();
    void Interface_SaveState();
    void Interface_RestoreState();

    // Time allowed for the list and for an article to arrive.
    static int RequestTimeoutMs;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Dlg_Tickets();
    void Layout();
    void CreateControls();
    void requestList();
    void requestArticle(const QString &id);
    void placeContactButton();
    // Shows a page of the service in the article view.
    void showPage(const QString &html);
    // Shows the note that the knowledge base cannot be reached.
    void showUnreachable();

    int m_splitterTop = 0;
    int m_contactWidth = 0;

    QObject *m_listRequest = nullptr;
    QObject *m_entryRequest = nullptr;
    // The article request under way; destroying it stops it.
    QPointer<QObject> m_articleUnderWay;
    AnchoredArea *m_panel = nullptr;
    QProgressBar *m_progress = nullptr;
    QSplitter *m_splitter = nullptr;
    AnchoredArea *m_listPane = nullptr;
    AnchoredArea *m_viewPane = nullptr;
    QPushButton *m_contact = nullptr;
    HtmlView *m_view = nullptr;
    KnowledgeBaseList *m_list = nullptr;
    KnowledgeBaseModel *m_articles = nullptr;
};
