import { invoke } from './bridge';

/** Opens the web view's print dialog for window "main". */
export const print = () => invoke<null>('webview.print', { label: 'main' });
