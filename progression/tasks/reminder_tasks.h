#pragma once

// Puts the three reminder tasks in the task manager's list (once per process).
void RegisterReminderTasks();
