export default function App() {
  return <div data-testid="app-root">Penwick</div>;
}
