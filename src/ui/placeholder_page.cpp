/*
 * Fills the page with one centred label that puts the name of the function above a notice that
 * this version does not offer it yet.
 */
#include "placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& objectName, const QString& floatTitle, bool canFloat,
                                 const QString& function)
    : PageForm(objectName, floatTitle, canFloat) {
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("%1\n\n此版本尚未提供该功能。").arg(function), this);
    note->setAlignment(Qt::AlignCenter);
    note->setObjectName(QStringLiteral("lbl_not_available"));
    layout->addWidget(note);
}
