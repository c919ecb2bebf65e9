// Pages whose functions are not built yet. Each exists under its name, docked in its tab,
// and says plainly that its function is not available in this version.
#pragma once

#include "page_form.h"

class PlaceholderPage : public PageForm {
    Q_OBJECT
public:
    PlaceholderPage(const QString& objectName, const QString& floatTitle, bool canFloat, const QString& function);
};

#define ZYRGS_PLACEHOLDER_PAGE(Class)                                                 \
    class Class : public PlaceholderPage {                                             \
    public:                                                                            \
        using PlaceholderPage::PlaceholderPage;                                        \
    };

ZYRGS_PLACEHOLDER_PAGE(TForm_set)
ZYRGS_PLACEHOLDER_PAGE(TForm_excel)
ZYRGS_PLACEHOLDER_PAGE(TForm_control)
ZYRGS_PLACEHOLDER_PAGE(TForm_binup)
ZYRGS_PLACEHOLDER_PAGE(TForm_help)
ZYRGS_PLACEHOLDER_PAGE(TForm_mavlink)
ZYRGS_PLACEHOLDER_PAGE(TForm_cam)
ZYRGS_PLACEHOLDER_PAGE(TForm_radiolocation)
ZYRGS_PLACEHOLDER_PAGE(TForm_radiolink)

#undef ZYRGS_PLACEHOLDER_PAGE
