#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"

namespace widgetfile {

void ensureRegistered(std::string_view name, void (*registerFile)()) {
    if (!ui::InterfaceFileRegistry::shared().contains(name)) {
        registerFile();
    }
}

std::shared_ptr<ui::View> loadContentView(ui::View& host, std::string_view name, void (*registerFile)()) {
    ensureRegistered(name, registerFile);
    auto content = ui::InterfaceFile::load(name, &host).first<ui::View>();
    if (!content) {
        return nullptr;
    }
    content->setFrame(host.bounds());
    content->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    host.addSubview(content);
    return content;
}

}  // namespace widgetfile
