// The one place that wires the libraries together: start-up runs it once, right after the
// type registry is initialised.
#pragma once

// Each library's registration function (keyword classes into the type registry), then the
// hooks and services each library installs, in library order, lowest first.
void VQSetUpLibraries();
