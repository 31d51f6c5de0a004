import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it } from 'vitest';
import { resetStores } from '@/stores/resetStores';
import { editorView, handleOf, renderToolbar, toolbarButton } from './toolbarTestSupport';

beforeEach(() => resetStores());

// The editor's content is a textbox too: the dialog's field is the one input.
const field = () => document.querySelector('input') as HTMLInputElement;
const dialogOpen = () => document.querySelector('input') !== null;

async function openDialog(doc: string, from = 0, to = from, kind = 'Insert Link') {
  const view = editorView(doc, from, to);
  renderToolbar(handleOf(view));
  const user = userEvent.setup({ delay: null });
  await user.click(toolbarButton(kind));
  return { view, user };
}

describe('InsertUrlDialog', () => {
  it('opens for a link with "https://" in the focused field', async () => {
    await openDialog('');
    expect(screen.getByRole('heading', { name: 'Insert Link' })).toBeInTheDocument();
    expect(field()).toHaveValue('https://');
    expect(field()).toHaveAttribute('placeholder', 'https://');
    expect(field()).toHaveFocus();
  });

  it('opens for an image with an empty field and its placeholder', async () => {
    await openDialog('', 0, 0, 'Insert Image');
    expect(screen.getByRole('heading', { name: 'Insert Image' })).toBeInTheDocument();
    expect(field()).toHaveValue('');
    expect(field()).toHaveAttribute('placeholder', 'Image URL or path');
    expect(field()).toHaveFocus();
  });

  it('inserts a link to "https://" with "link text" on Enter at once', async () => {
    const { view, user } = await openDialog('see ', 4);
    await user.keyboard('{Enter}');
    expect(view.state.doc.toString()).toBe('see [link text](https://)');
    expect(view.state.selection.main.head).toBe(25);
    expect(dialogOpen()).toBe(false);
    expect(view.hasFocus).toBe(true);
  });

  it('keeps the editor selection while the field has the focus and links it', async () => {
    const { view, user } = await openDialog('see here now', 4, 8);
    expect(view.hasFocus).toBe(false);
    expect(view.state.selection.main).toMatchObject({ from: 4, to: 8 });
    await user.type(field(), 'example.org');
    await user.click(screen.getByRole('button', { name: 'Insert' }));
    expect(view.state.doc.toString()).toBe('see [here](https://example.org) now');
  });

  it.each([
    ['Insert Link', '  https://a.org/x  ', '[link text](https://a.org/x)'],
    ['Insert Image', ' pics/cat one.png  ', '![image](<pics/cat one.png>)'],
  ])('%s inserts the address without the white space around it', async (kind, typed, expected) => {
    const { view, user } = await openDialog('', 0, 0, kind);
    await user.clear(field());
    await user.type(field(), typed);
    await user.keyboard('{Enter}');
    expect(view.state.doc.toString()).toBe(expected);
  });

  it.each(['Insert Link', 'Insert Image'])('%s with spaces only inserts nothing and closes', async (kind) => {
    const { view, user } = await openDialog('text', 4, 4, kind);
    await user.clear(field());
    await user.type(field(), '   ');
    await user.click(screen.getByRole('button', { name: 'Insert' }));
    expect(dialogOpen()).toBe(false);
    expect(view.state.doc.toString()).toBe('text');
  });

  it('stays open on a click inside the panel and closes on the backdrop', async () => {
    const { view, user } = await openDialog('text', 4);
    const heading = screen.getByRole('heading', { name: 'Insert Link' });
    await user.click(heading);
    await user.click(heading.parentElement!);
    expect(dialogOpen()).toBe(true);
    await user.click(heading.parentElement!.parentElement!);
    expect(dialogOpen()).toBe(false);
    expect(view.state.doc.toString()).toBe('text');
  });

  it.each([
    ['Escape', (user: ReturnType<typeof userEvent.setup>) => user.keyboard('{Escape}')],
    ['Cancel', (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByRole('button', { name: 'Cancel' }))],
  ])('%s closes without inserting and leaves the focus alone', async (_, close) => {
    const { view, user } = await openDialog('text', 4);
    await user.type(field(), 'x.org');
    await close(user);
    expect(dialogOpen()).toBe(false);
    expect(view.state.doc.toString()).toBe('text');
    expect(view.hasFocus).toBe(false);
  });

  it('sets the field afresh at every opening', async () => {
    const { user } = await openDialog('', 0, 0, 'Insert Image');
    await user.type(field(), 'a.png');
    await user.keyboard('{Escape}');
    await user.click(toolbarButton('Insert Image'));
    expect(field()).toHaveValue('');
    await user.keyboard('{Escape}');
    await user.click(toolbarButton('Insert Link'));
    expect(field()).toHaveValue('https://');
  });

  it('closes without a view to insert into', async () => {
    renderToolbar(handleOf(null));
    const user = userEvent.setup({ delay: null });
    await user.click(toolbarButton('Insert Link'));
    await user.keyboard('{Enter}');
    expect(dialogOpen()).toBe(false);
  });
});
