/*
 * Serves a LoanSchedule as table cells made on demand. Each display row is mapped to a schedule
 * row through scheduleRow(). Amounts are formatted with the amount mask, shares with the share
 * mask and dates with dateFormat(). sort() gives each row a 64-bit unsigned key through sortKey(),
 * with doubles mapped by doubleKey(), and stores the resulting display-to-schedule order in
 * m_order. m_order is left empty when that order is payment order. setSchedule() resets the model
 * and drops any order and sort state; setNumberFormat() refreshes all display text.
 */
#include "loan/schedulemodel.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

const QString kDefaultAmountMask = QStringLiteral("###,###,##0.00");
const QString kShareMask = QStringLiteral("###,###,###.00 %");

// A double as an unsigned key whose order is the numbers' order (NaN last;
// -0 and +0 alike).
quint64 doubleKey(double value)
{
    // -0 == 0 holds, so both become +0 and get one key instead of -0 sorting just below +0.
    if (value == 0)
        value = 0; // folds -0 into +0
    const quint64 bits = std::bit_cast<quint64>(value);
    constexpr quint64 sign = quint64(1) << 63;
    // Negative values have the sign bit set: inverting all bits reverses their order and puts them
    // below every positive. Positives get the sign bit added. Example: 1.0 (0x3FF0…0) becomes
    // 0xBFF0…0, and -1.0 becomes 0x400F…F, the smaller key.
    return (bits & sign) ? ~bits : (bits | sign);
}

} // namespace

ScheduleModel::ScheduleModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_amountMask(kDefaultAmountMask)
    , m_shareMask(kShareMask)
{
    // Only the first heading is set here; the others stay empty until setHeaderData() fills them.
    m_headings[NumberColumn] = QStringLiteral("#/#");
}

void ScheduleModel::setSchedule(LoanSchedule schedule)
{
    beginResetModel();
    m_schedule = std::move(schedule);
    // The order is dropped inside the reset, so an old permutation never indexes the rows of a new
    // schedule.
    m_order = {};
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    endResetModel();
}

void ScheduleModel::clear()
{
    setSchedule(LoanSchedule());
}

void ScheduleModel::setNumberFormat(const QString &mask)
{
    m_amountMask = NumberMask(mask);
    m_shareMask = NumberMask(kShareMask);
    // With no rows, index(0, 0) would be invalid, so no signal is sent.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::DisplayRole});
}

std::size_t ScheduleModel::bytesHeld() const
{
    return m_schedule.bytesHeld() + m_order.capacity() * sizeof(quint32);
}

QString ScheduleModel::dateFormat(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // "MMM" also stands in "MMMM".
    return format.contains(QLatin1String("MMM")) ? QStringLiteral("yyyy-MM-dd") : format;
}

QString ScheduleModel::paymentCountHeading(qint64 rows)
{
    return QStringLiteral("#/") + formatWithMask(double(rows), QStringLiteral("###,###,###,###"));
}

int ScheduleModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_schedule.size());
}

int ScheduleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QString ScheduleModel::cellText(int row, int column) const
{
    const qsizetype k = scheduleRow(row);
    switch (column) {
    // The number comes from the schedule index, not the display row, so each row keeps its own
    // payment number after sorting.
    case NumberColumn: return QString::number(k + 1);
    case DateColumn: {
        const QLocale locale;
        return locale.toString(m_schedule.date(k), dateFormat(locale));
    }
    case PrincipalColumn: return m_amountMask.format(m_schedule.principal(k));
    case InterestColumn: return m_amountMask.format(m_schedule.interest(k));
    case RepaymentColumn: return m_amountMask.format(m_schedule.repayment(k));
    case BalanceColumn: return m_amountMask.format(m_schedule.balance(k));
    case InterestShareColumn: return m_shareMask.format(m_schedule.interestShare(k));
    default: return QString();
    }
}

QVariant ScheduleModel::data(const QModelIndex &index, int role) const
{
    // Invalid and child indexes are rejected before the row reaches scheduleRow() and the m_order
    // lookup.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case ValueRole: {
        const qsizetype k = scheduleRow(row);
        switch (column) {
        case NumberColumn: return QVariant::fromValue(qint64(k + 1));
        case DateColumn: return m_schedule.date(k);
        case PrincipalColumn: return m_schedule.principal(k);
        case InterestColumn: return m_schedule.interest(k);
        case RepaymentColumn: return m_schedule.repayment(k);
        case BalanceColumn: return m_schedule.balance(k);
        case InterestShareColumn: return m_schedule.interestShare(k);
        default: return QVariant();
        }
    }
    default:
        return QVariant();
    }
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_headings[size_t(section)];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QVariant();
}

bool ScheduleModel::setHeaderData(int section, Qt::Orientation orientation,
                                  const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_headings[size_t(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

quint64 ScheduleModel::sortKey(qsizetype k, int column) const
{
    switch (column) {
    case NumberColumn: return quint64(k);
    case DateColumn: return quint64(m_schedule.julianDay(k)); // always positive
    case PrincipalColumn: return doubleKey(m_schedule.principal(k));
    case InterestColumn: return doubleKey(m_schedule.interest(k));
    case RepaymentColumn: return doubleKey(m_schedule.repayment(k));
    case BalanceColumn: return doubleKey(m_schedule.balance(k));
    case InterestShareColumn: return doubleKey(m_schedule.interestShare(k));
    default: return 0;
    }
}

void ScheduleModel::sort(int column, Qt::SortOrder order)
{
    // An invalid column changes nothing and emits no layout signals.
    if (column < 0 || column >= ColumnCount)
        return;
    const int rows = rowCount();

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // Each displayed row with its key; equal keys keep their displayed
    // order, so sorting by one column after another behaves as users expect.
    struct Entry
    {
        quint64 key;
        quint32 displayed;
    };
    std::vector<Entry> entries(static_cast<size_t>(rows));
    const bool descending = order == Qt::DescendingOrder;
    for (int r = 0; r < rows; ++r) {
        const quint64 key = sortKey(scheduleRow(r), column);
        // Complementing the key reverses the order while ties still break on the ascending
        // displayed row. Example: keys 5, 5, 7 descending put 7 first, then both 5s in their
        // on-screen order.
        entries[size_t(r)] = {descending ? ~key : key, quint32(r)};
    }
    const auto before = [](const Entry &a, const Entry &b) {
        return a.key < b.key || (a.key == b.key && a.displayed < b.displayed);
    };
    // Ties break on the displayed row, so the order is total: std::sort then gives the same result
    // as a stable sort, and an already sorted list is left alone.
    if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::sort(entries.begin(), entries.end(), before);

    std::vector<quint32> newOrder(static_cast<size_t>(rows));
    bool paymentOrder = true;
    for (int r = 0; r < rows; ++r) {
        // The old displayed row is mapped through the old order before m_order is replaced,
        // composing the two permutations.
        newOrder[size_t(r)] = quint32(scheduleRow(int(entries[size_t(r)].displayed)));
        paymentOrder = paymentOrder && newOrder[size_t(r)] == quint32(r);
    }

    const QModelIndexList persistent = persistentIndexList();
    if (!persistent.isEmpty()) {
        // movedTo inverts the permutation: an old displayed row gives its new row, so persistent
        // indexes follow their rows.
        std::vector<int> movedTo(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r)
            movedTo[entries[size_t(r)].displayed] = r;
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex &old : persistent)
            moved.append(index(movedTo[size_t(old.row())], old.column()));
        changePersistentIndexList(persistent, moved);
    }

    // An identity order is kept as an empty vector, so scheduleRow() maps rows directly and the
    // order holds no bytes.
    if (paymentOrder)
        m_order = {};
    else
        m_order = std::move(newOrder);
    m_sortColumn = column;
    m_sortOrder = order;

    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
