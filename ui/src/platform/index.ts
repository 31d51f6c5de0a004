// The only module of the page that talks to the shell; everything else imports from here.
export { invoke, styleNonce } from './bridge';
export type { InvokeArgs } from './bridge';
export { listen } from './events';
export type { EventCallback, PlatformEvent, UnlistenFn } from './events';
export { readFile, writeFile, renameFile, getOpenedFiles } from './commands';
export { convertFileSrc } from './assets';
export * as dialog from './dialog';
export type { DialogFilter } from './dialog';
export * as store from './store';
export type { Store } from './store';
export * as fs from './fs';
export type { FileWatchEvent, WatchEventKind, UnwatchFn } from './fs';
export * as opener from './opener';
export * as appWindow from './window';
export * as webview from './webview';
