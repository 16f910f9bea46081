// The event commands' screen shatter started on the running field loop's
// scene, installed by the application object before the first loop runs.
#pragma once

void InstallScreenSmashStarter();
