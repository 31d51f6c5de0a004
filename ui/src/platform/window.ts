import { invoke } from './bridge';

const label = 'main';

export const getTitle = () => invoke<string>('window.title', { label });
export const setTitle = (value: string) => invoke<null>('window.set_title', { label, value });
export const toggleMaximize = () => invoke<null>('window.toggle_maximize', { label });
