#pragma once

// Panels of the subjects and the menu screens, built above this layer. The panel manager
// addresses a panel by its type's name only, so the HUD names them without their headers.
class CLPanel;
class GuidePanel;
class HelpPanel;
class TaskListS3;
