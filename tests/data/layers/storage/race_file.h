// Stands for the storage library's header.
#pragma once
