// The pages whose folders are not built yet: each is a placeholder under its own class name,
// so the page references keep their types.
#pragma once

#include "placeholder_page.h"

#define ZYRGS_PLACEHOLDER_PAGE(Class)          \
    class Class : public PlaceholderPage {      \
    public:                                     \
        using PlaceholderPage::PlaceholderPage; \
    };

ZYRGS_PLACEHOLDER_PAGE(TForm_help)

#undef ZYRGS_PLACEHOLDER_PAGE
