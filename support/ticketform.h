#pragma once

#include "support/webforms.h"

#include <QList>
#include <QString>

struct ServiceReply;

// The rules of the new-ticket sheet that need no widgets: its categories,
// when Send may be pressed, the fields a ticket sends and how the
// service's answer is taken.
namespace TicketForm {

// One row of the category pop-up: its label and the tag the ticket sends.
// Both are the same in every localisation.
struct Category
{
    QString label;
    QString tag;
};

// The seven categories in the pop-up's order.
QList<Category> categories();
// The row the pop-up starts on: "Troubles with setup", the second.
constexpr int kInitialCategory = 1;

// Send may be pressed exactly while a category is chosen and the name,
// e-mail, subject and message each hold something besides white space.
bool sendEnabled(int categoryIndex, const QString &name, const QString &email, const QString &subject,
                 const QString &message);

// What the user entered, read from the sheet; sent as typed, untrimmed.
struct Entry
{
    QString name;
    QString email;
    QString severity; // the chosen category's tag
    QString subject;
    QString message;
};

// "2;Brellum": the product's number at the service and its name.
QString productField();
// The running program's version, "2.9.2".
QString versionField();

// The system field for a Linux kernel release ("6.1.0-18-amd64") and the
// system's version text (moToolbox::System_GetOSVersionStr): "lnx", the
// kernel's major and minor numbers joined by "." (0 for a number that is
// missing), ";", "Linux " and the version text, as in
// "lnx6.1;Linux 6.1.0 Debian GNU/Linux 12 (bookworm)".
QString systemField(const QString &kernelRelease, const QString &versionText);
// The same for the running system.
QString systemField();

// The form token the service expects with every ticket: a setting of the
// build (BRELLUM_TICKET_TOKEN). It goes into the form and nowhere else:
// never into a log, a message or the preferences.
QString token();

// The eleven fields of a ticket in the order the service expects: name,
// email, product, version, system, severity, subject, message, priority
// "Normal", submit "submit", token.
QList<WebForms::FormField> fields(const Entry &entry, const QString &system, const QString &formToken);

// The ticket form's address on the service.
QString submissionPath();

enum class Outcome {
    Filed,   // the reply's body is exactly "1", whatever the status
    Refused, // a complete reply with any other body
    Failed,  // no complete reply: no connection, certificate refused, time-out
};
Outcome outcomeOf(const ServiceReply &reply);

} // namespace TicketForm
