#include "ui/page_form.h"

#include <QCloseEvent>

PageForm::PageForm(const PageContext& context, QWidget* parent)
    : QWidget(parent), floatTitle_(context.page.floatTitle), canFloat_(context.page.canFloat) {
    setObjectName(context.page.objectName);
}

void PageForm::closeEvent(QCloseEvent* event) {
    // A page form is never destroyed by closing it: its window docks back into its tab.
    event->ignore();
    closeQuery();
    emit redockRequested(this);
}

void PageForm::setShowing(bool showing) {
    if (showing_ == int(showing)) return;
    showing_ = int(showing);
    showingChanged(showing);
}
