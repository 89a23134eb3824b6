#include "app/SettingsModule.h"

namespace sheetrun::app {

using commands::Command;

SettingsModule::SettingsModule(const SettingsParts& parts)
    : p_(parts),
      shell_(start::SystemShell::Parts{p_.run.host.Shell(), p_.run.video, p_.run.video_services,
                                       p_.run.text, p_.run.end, p_.run.build.app_name}) {
  shell_.SetMessages(p_.messages);
  shell_.SetRedraw([this] { p_.display.RedrawScreen(); });
}

SettingsModule::~SettingsModule() = default;

void SettingsModule::Plug(RunPlugs& plugs) {
  plugs.registry.Register(Command::kSystem, [this](int) {
    shell_.RunInteractive();
    return static_cast<int16_t>(1);
  });
}

}  // namespace sheetrun::app
