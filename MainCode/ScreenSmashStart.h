// The event commands' screen shatter started on the running field loop's
// scene, installed with the other seams (InstallGameSeams) before the first loop runs.
#pragma once

void InstallScreenSmashStarter();
