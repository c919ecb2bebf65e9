// A page whose function is not built yet: it exists under its name, docked in its tab, and
// says plainly that its function is not available in this version.
#pragma once

#include "page_form.h"

class PlaceholderPage : public PageForm {
    Q_OBJECT
public:
    PlaceholderPage(const QString& objectName, const QString& floatTitle, bool canFloat, const QString& function);
};
